// What a pause costs: how far past its deadline it returns and how much
// processor time it burns, idle and with a busy 1 ms timer alongside.
//
//   bench_wait_cost [repetitions]

#include "support/child_process.h"
#include "support/figures.h"
#include "wait/system_wait.h"
#include "wait/wait_with_messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// CPU time of the whole process in nanoseconds, all threads included, so the event loop's work for
// the timer counts too.
qint64 cpuNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Summary {
    double median;
    double min;
    double max;
};

// The vector is sorted as a copy and must hold at least one value. With an even count the median
// averages the middle two: {1, 2, 3, 4} gives 2.5.
Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void measure(int interval, bool busy, int repetitions)
{
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    long long ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // The ticker exists in both modes but runs only when busy, so idle figures have no timer
    // events.
    if (busy)
        ticker.start();

    std::vector<double> overshoot;
    std::vector<double> cpu;
    const std::int32_t slot = 0;
    const std::int32_t count = 0;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer wall;
        const qint64 cpuBefore = cpuNanoseconds();
        wall.start();
        const std::int32_t result = waiting::waitWithMessages(interval, slot, count);
        const qint64 elapsedNs = wall.nsecsElapsed();
        const qint64 cpuNs = cpuNanoseconds() - cpuBefore;
        // Any result other than a timeout is reported on stderr but still measured.
        if (result != platform::kWaitTimeout)
            std::fprintf(stderr, "unexpected result %d\n", result);
        // A 100 ms wait that took 101 500 000 ns gives an overshoot of 1.5 ms.
        overshoot.push_back((elapsedNs - qint64(interval) * 1000000) / 1e6);
        cpu.push_back(cpuNs / 1e6);
    }
    ticker.stop();

    const Summary o = summarise(overshoot);
    const Summary c = summarise(cpu);
    std::printf("%4d ms  %-11s  overshoot ms: median %6.3f  min %6.3f  max %6.3f   "
                "CPU ms/wait: median %6.3f  min %6.3f  max %6.3f",
                interval, busy ? "1 ms timer" : "idle", o.median, o.min, o.max, c.median, c.min,
                c.max);
    if (busy)
        std::printf("   timer ticks/wait %.1f", double(ticks) / repetitions);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    const int repetitions = int(bench::argument(argc, argv, 1, 20));

    std::printf("waitWithMessages, %d waits each\n", repetitions);
    // Four runs in order: idle 100 and 200 ms, then busy 100 and 200 ms.
    for (bool busy : {false, true})
        for (int interval : {100, 200})
            measure(interval, busy, repetitions);
    return 0;
}
