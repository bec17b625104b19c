// How a reply that a UART hands over a byte at a time reaches the tool: for
// each rate and reply length, the number of reads (receive events) it takes
// and the delay from its last byte to the event that delivers it.

#if __has_include("sim/modem_sim.h")

#include "serial/serial_port_control.h"
#include "serial/port_map.h"
#include "serial/receive_pacing.h"
#include "sim/modem_sim.h"
#include "support/event_wait.h"
#include "support/temp_config_home.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace std::chrono;

namespace {

// Outcome of one reply: reads counts receive events, delayMs runs from the simulator's last byte
// to the event that completed the reply, and complete says whether every byte came within ten
// seconds.
struct Run {
    int reads = 0;
    double delayMs = 0;
    bool complete = false;
};

// Takes a copy and sorts it, then returns the upper middle for an even size: {3,1,4,2} sorts to
// 1,2,3,4 and index 2 gives 3. The vector must not be empty; here it always holds five values.
template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Run measure(SerialPortControl& comm, ModemSim& sim, int length, int gapMicros, int baud)
{
    QByteArray reply;
    // The reply is length−2 cycling digits plus CR LF, exactly length bytes: 9 gives
    // "0123456\r\n".
    for (int i = 0; i < length - 2; ++i)
        reply.append(char('0' + i % 10));
    reply.append("\r\n");

    int got = 0;
    Run run;
    steady_clock::time_point completedAt{};
    // The connection is tied to this local object, so it goes when measure returns and a later
    // run's events never reach this run's locals.
    QObject context;
    QObject::connect(&comm, &SerialPortControl::lineEvent, &context, [&] {
        if (comm.lastEvent() != SerialPortControl::ReceiveEvent)
            return;
        got += int(comm.takeInput().size());
        ++run.reads;
        // The completion time is taken once, on the event that brings the total to length. Later
        // events still add to reads.
        if (got >= length && completedAt == steady_clock::time_point{})
            completedAt = steady_clock::now();
    });
    sim.sendPaced(reply, gapMicros);
    run.complete = testwait::runUntil([&] { return got >= length; }, 10000);
    // After completion the loop runs for the latest pacing delay plus 20 ms, so that a late extra
    // event is still counted in reads.
    testwait::runFor(pacing::latestMs(baud) + 20); // any stray event after it
    run.delayMs = duration<double, std::milli>(completedAt - sim.lastSentAt()).count();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TempConfigHome home;
    ModemSim sim(101);
    if (!home.isValid() || !sim.isValid()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    SerialPortControl comm;
    comm.setPortNumber(101);
    comm.setReceiveThreshold(1);

    const int runs = 5;
    std::printf("Paced reply -> reads (receive events) and delay from last byte to the event;\n"
                "median of %d runs. 'uart' paces at one character time (10 bits) a byte,\n"
                "'0.5ms' at 0.5 ms a byte.\n\n",
                runs);
    std::printf("%6s %6s %15s | %6s %5s %10s\n", "rate", "pace", "quiet/latest ms", "bytes", "reads",
                "delay/ms");
    for (int baud : {1200, 2400, 4800, 9600, 19200, 38400}) {
        comm.setSettings(QStringLiteral("%1,N,8,1").arg(baud));
        // Each rate reopens the port with its own settings and closes it once its table rows are
        // done.
        if (comm.setOpen(true) != 0) {
            std::fprintf(stderr, "cannot open the simulator's port\n");
            return 1;
        }
        // Ten bits a character, rounded up to whole microseconds: 9600 gives (10000000 + 9599) /
        // 9600 = 1042 µs.
        const int charMicros = (10 * 1000000 + baud - 1) / baud;
        for (int gap : {charMicros, 500}) {
            for (int length : {9, 32, 64}) {
                std::vector<int> reads;
                std::vector<double> delays;
                bool complete = true;
                for (int r = 0; r < runs; ++r) {
                    const Run run = measure(comm, sim, length, gap, baud);
                    reads.push_back(run.reads);
                    delays.push_back(run.delayMs);
                    complete = complete && run.complete;
                }
                std::printf("%6d %6s %7d/%-7d | %6d %5d %10.2f%s\n", baud,
                            gap == 500 ? "0.5ms" : "uart", pacing::quietMs(baud),
                            pacing::latestMs(baud), length, median(reads), median(delays),
                            complete ? "" : "  (incomplete)");
                std::fflush(stdout);
            }
        }
        comm.setOpen(false);
    }
    return 0;
}

#else

#include <cstdio>

int main()
{
    std::printf("receive_pacing needs the modem simulator: configure with tests enabled\n");
    return 0;
}

#endif
