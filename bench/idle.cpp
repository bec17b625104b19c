// Idle with the port open and the meter off: what the tool's process costs in
// processor time and wake-ups while nothing arrives; beside it, in the same
// run, a bare Qt serial terminal open on the same line.
//
//   bench_idle [seconds per run, default 10] [runs, default 3]

#include "support/child_process.h"
#include "support/figures.h"
#include "support/process_figures.h"
#include "support/receiver.h"
#include "support/simulated_modem.h"


#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace bench;

namespace {

struct Idle {
    bool ok = false;
    double cpuSeconds = 0;
    double wakeUps = 0;
};

Idle idleRun(const ModemSim& sim, const QString& role, double seconds)
{
    Idle idle;
    Child child;
    if (!startReceiver(child, role, sim, 9600))
        return idle;
    // One second is left for the child to come up before the first sample, so that start-up work
    // stays outside the measured window.
    std::this_thread::sleep_for(std::chrono::seconds(1)); // shown, opened, settled
    const ProcessFigures before = processFigures(pid_t(child.pid()));
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const ProcessFigures after = processFigures(pid_t(child.pid()));
    // A run counts only if both samples are valid; the differences are computed either way but
    // main uses them only when ok is set.
    idle.ok = before.valid && after.valid;
    // Both figures are differences between two samples of the same child, so what it spent before
    // the window drops out: 1.20 s of processor time before and 1.23 s after gives 0.03 s.
    idle.cpuSeconds = after.cpuSeconds - before.cpuSeconds;
    idle.wakeUps = double(after.wakeUps - before.wakeUps);
    return idle;
}

} // namespace

int main(int argc, char** argv)
{
    // When runIfReceiver hands back an exit code, this process ends with it; otherwise it goes on
    // as the measuring side.
    if (const std::optional<int> exitCode = runIfReceiver(argc, argv))
        return *exitCode;
    prepareEnvironment();
    QCoreApplication app(argc, argv);
    // The first argument is the seconds per run (default 10), the second the number of runs
    // (default 3), cut to an int.
    const double seconds = argument(argc, argv, 1, 10);
    const int runs = int(argument(argc, argv, 2, 3));
    SimulatedModem modem;
    if (!modem.ready())
        return 1;
    ModemSim& sim = modem.sim;
    std::vector<double> toolCpu, toolWakeUps, terminalCpu, terminalWakeUps;
    // Tool and terminal take turns within each run, so both meet the same conditions. A failed
    // side is skipped on its own, so the two sides' lists can differ in length.
    for (int r = 0; r < runs; ++r) {
        const Idle tool = idleRun(sim, QStringLiteral("tool"), seconds);
        const Idle terminal = idleRun(sim, QStringLiteral("terminal"), seconds);
        if (tool.ok) {
            toolCpu.push_back(tool.cpuSeconds);
            toolWakeUps.push_back(tool.wakeUps);
        }
        if (terminal.ok) {
            terminalCpu.push_back(terminal.cpuSeconds);
            terminalWakeUps.push_back(terminal.wakeUps);
        }
    }
    printTitle(QStringLiteral("Idle, port open, meter off, %1 s a run, %2 runs, platform %3; baseline: bare Qt terminal")
                   .arg(seconds)
                   .arg(runs)
                   .arg(qEnvironmentVariable("QT_QPA_PLATFORM")));
    printHeader();
    printRow(QStringLiteral("processor time, s"), summarise(toolCpu), QStringLiteral("0.000"),
             summarise(terminalCpu).median);
    printRow(QStringLiteral("wake-ups"), summarise(toolWakeUps), QStringLiteral("0"),
             summarise(terminalWakeUps).median);
    return 0;
}
