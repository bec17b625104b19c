// The figures the suite no longer holds the machine to: how long the steps
// take that its tests only bound generously, so a loaded machine does not fail
// them. Run it on a quiet machine to see the real figures.
//
//   bench_timing_bounds [repetitions]

#if __has_include("sim/modem_sim.h")

#include "link/modem_link.h"
#include "link/response_pane.h"
#include "meter/signal_meter.h"
#include "sim/modem_sim.h"
#include "support/child_process.h"
#include "support/figures.h"
#include "support/event_wait.h"
#include "support/window_fixture.h"
#include "wait/wait_with_messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace std::chrono;

namespace {

using bench::summarise;

// Prints one result line: the label padded to 52 columns, then median and worst to two decimals,
// the unit and the tests' bound. It flushes at once so each row shows as soon as it is measured,
// even when stdout is a pipe.
void row(const char* what, const char* unit, const bench::Summary& s, const char* testBound)
{
    std::printf("%-52s %9.2f %9.2f %-3s  %s\n", what, s.median, s.worst, unit, testBound);
    std::fflush(stdout);
}

// Milliseconds as a double, so a sub-millisecond wait keeps its fraction instead of rounding to 0.
double msSince(steady_clock::time_point t)
{
    return duration<double, std::milli>(steady_clock::now() - t).count();
}

// Frame times come from ModemSim::Clock, not steady_clock, so their difference is converted
// separately.
double msBetween(ModemSim::Clock::time_point a, ModemSim::Clock::time_point b)
{
    return duration<double, std::milli>(b - a).count();
}

// The wait on its own: a 0 ms wait, a 5 ms timer served during a 200 ms wait,
// and work posted before a 200 ms wait.
void waitFigures(int repetitions)
{
    // zeroWait and postedRun grow by one value each repetition; firstTick and widestTickGap grow
    // only when the timer ticked at least once.
    std::vector<double> zeroWait, firstTick, widestTickGap, postedRun;
    for (int r = 0; r < repetitions; ++r) {
        auto start = steady_clock::now();
        waiting::waitWithMessages(0, 0, 0);
        zeroWait.push_back(msSince(start));

        // wall starts after busy.start(), so each tick time counts from just before the wait
        // begins.
        QElapsedTimer wall;
        std::vector<qint64> ticks;
        QTimer busy;
        busy.setTimerType(Qt::PreciseTimer);
        busy.setInterval(5);
        QObject::connect(&busy, &QTimer::timeout, [&] { ticks.push_back(wall.elapsed()); });
        busy.start();
        wall.start();
        waiting::waitWithMessages(200, 0, 0);
        busy.stop();
        if (!ticks.empty()) {
            firstTick.push_back(double(ticks.front()));
            // Ticks at 5, 10, 25 and 30 ms leave gaps of 5, 15 and 5, so widest becomes 15. A
            // single tick leaves 0.
            qint64 widest = 0;
            for (size_t i = 1; i < ticks.size(); ++i)
                widest = std::max(widest, ticks[i] - ticks[i - 1]);
            widestTickGap.push_back(double(widest));
        }

        QObject context;
        // If the posted work never runs during the wait, -1 enters the sample unchanged.
        double ranAfter = -1;
        start = steady_clock::now();
        // A queued call runs only when events are processed, which here happens inside the
        // following wait, so the figure is how soon the wait serves it.
        QMetaObject::invokeMethod(&context, [&] { ranAfter = msSince(start); }, Qt::QueuedConnection);
        waiting::waitWithMessages(200, 0, 0);
        postedRun.push_back(ranAfter);
    }
    row("0 ms wait returns after", "ms", summarise(zeroWait), "tests: < 100");
    row("first 5 ms timer tick inside a 200 ms wait at", "ms", summarise(firstTick), "tests: < 100");
    row("widest gap between 5 ms ticks inside the wait", "ms", summarise(widestTickGap), "tests: < 100");
    row("work posted before a 200 ms wait runs after", "ms", summarise(postedRun), "tests: < 100");
}

// The meter's ticks and the console's pauses as the modem sees them.
void windowFigures(int repetitions)
{
    OpenedWindow o;
    if (!o.opened) {
        std::fprintf(stderr, "cannot open the simulator's port\n");
        std::exit(1);
    }
    WindowProbe& window = *o.window;

    std::vector<double> plainTick, toggleSpacing, pauseSpacing;
    for (int r = 0; r < repetitions; ++r) {
        o.sim.clear();
        for (int tick = 1; tick <= 6; ++tick) {
            const auto start = steady_clock::now();
            window.meter().pollTick();
            // Ticks after which tickCount reads 3 or 0 are left out of plainTick; only the other
            // four of the six are timed.
            if (window.meter().tickCount() != 3 && window.meter().tickCount() != 0)
                plainTick.push_back(msSince(start));
        }
        // Without 8 frames within 2000 ms this repetition adds to neither toggleSpacing nor
        // pauseSpacing.
        if (!o.sim.waitForFrames(8, 2000))
            continue;
        const auto frames = o.sim.frames();
        // Two samples per repetition: frames 2 to 3 and 6 to 7, from the last byte of one frame to
        // the first byte of the next.
        toggleSpacing.push_back(msBetween(frames[2].last, frames[3].first));
        toggleSpacing.push_back(msBetween(frames[6].last, frames[7].first));

        o.sim.clear();
        // The gap measured runs from the end of the first frame to the start of the second, around
        // the 200 ms pause between the two sends.
        window.link().sendCommand(QStringLiteral("SL*R>"));
        waiting::waitWithMessages(200, 0, 0);
        window.link().sendCommand(QStringLiteral("SL**>"));
        if (o.sim.waitForFrames(2, 2000)) {
            const auto two = o.sim.frames();
            pauseSpacing.push_back(msBetween(two[0].last, two[1].first));
        }
    }
    row("meter tick without a pause takes", "ms", summarise(plainTick), "tests: < 1000");
    row("meter toggle frame after the poll frame (100 ms)", "ms", summarise(toggleSpacing), "tests: 90 to 1000");
    row("frames around a 200 ms pause, apart by", "ms", summarise(pauseSpacing), "tests: 180 to 1000");

    // A reply in two pieces with a gap between them: how often it still
    // shows as two reads.
    for (int gapMs : {5, 20, 60}) {
        int twoReads = 0;
        for (int r = 0; r < repetitions; ++r) {
            // The pane is emptied so the comparison below sees only this reply.
            window.pane()->setText(QString());
            ModemSim::Options split;
            split.pieces = {6};
            split.pieceGapMicros = gapMs * 1000;
            o.sim.send("RSSI: -97 dBm", split);
            // A 2000 ms timeout is not checked; the text then simply fails the comparison.
            testwait::runUntil([&] { return window.pane()->text().contains(QLatin1String("dBm")); }, 2000);
            // Only this exact text counts, with "RSSI: " and "-97 dBm" each ending its own line; a
            // reply taken in one read does not match.
            twoReads += window.pane()->text() == QLatin1String("RSSI: \r\n-97 dBm\r\n");
        }
        // Only the 60 ms row carries the tests' note.
        std::printf("%-52s %9d of %-6d  %s\n",
                    qPrintable(QStringLiteral("reply in two pieces %1 ms apart: two reads").arg(gapMs)),
                    twoReads, repetitions, gapMs == 60 ? "tests: piece by piece, no gap" : "");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    // The repetition count comes from argument 1, as in the usage line.
    const int repetitions = int(bench::argument(argc, argv, 1, 20));

    std::printf("%d repetitions; the paced-reply figures are bench_receive_pacing's.\n\n", repetitions);
    std::printf("%-52s %9s %9s\n", "", "median", "max");
    waitFigures(repetitions);
    windowFigures(repetitions);
    return 0;
}

#else

#include <cstdio>

int main()
{
    // Without the simulator the bench only says why, and still exits 0.
    std::printf("timing_bounds needs the modem simulator: configure with tests enabled\n");
    return 0;
}

#endif
