// The tool under a steady stream from the modem: printable 44-byte lines at
// 38400 baud's byte rate (3840 B/s), and ten times that as a stress. The
// tool's window runs in a process of its own, so the simulator and this
// bookkeeping never count against it; beside it, in the same run, a bare Qt
// serial terminal on the same feed.
//
//   bench_stream [seconds per run, default 60] [runs, default 3] [only this rate in B/s]

#include "support/child_process.h"
#include "support/figures.h"
#include "support/process_figures.h"
#include "support/receiver.h"
#include "support/simulated_modem.h"
#include "support/stamped_lines.h"


#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

using namespace bench;
using namespace std::chrono;

namespace {

// Figures of one streaming run. ok stays false unless the child started, answered its report and
// both process samples were valid.
struct RunFigures {
    bool ok = false;
    double cpuPercent = 0;
    double wakeUpsPerSecond = 0;
    double residentStartMb = 0;
    double residentEndMb = 0;
    std::vector<double> clickToFrameMs;
    long long sent = 0;
    ReceiverReport report;
    LineReport lines;
    double seconds = 0;
};

// The child is started in the given role at 38400 baud and given a second to settle. One thread
// then paces stamped lines at the requested byte rate while this thread sends clicks spread over
// the run. The child is sampled before and after, and its own report is collected last.
RunFigures streamRun(ModemSim& sim, const QString& role, int bytesPerSecond, double seconds)
{
    RunFigures f;
    Child child;
    if (!startReceiver(child, role, sim, 38400))
        return f;
    std::this_thread::sleep_for(milliseconds(1000)); // shown, opened, settled
    // The simulator is cleared after settling, so that frame k recorded later pairs with click k.
    sim.clear();

    // The gap is the time one line takes at the byte rate: 44-byte lines at 3840 B/s give about
    // 11.46 ms. A 60 s run then sends 60·3840/44 = 5236 lines.
    const nanoseconds gap(static_cast<long long>(1e9 * kLineBytes / bytesPerSecond));
    const int lines = int(seconds * bytesPerSecond / kLineBytes);
    // There is one click every two seconds and never fewer than three: 60 s gives 30.
    const int clicks = std::max(3, int(seconds / 2));
    std::vector<long long> clickedAt;

    const ProcessFigures before = processFigures(pid_t(child.pid()));
    const long long t0 = monotonicNs();
    const auto start = steady_clock::now();
    std::thread pacer([&] {
        for (int i = 0; i < lines; ++i) {
            // Each line waits for its own absolute time from the start, so a late send does not
            // push back the lines after it.
            std::this_thread::sleep_until(start + gap * i);
            sim.send(stampedLine(i, monotonicNs()));
        }
    });
    for (int k = 0; k < clicks; ++k) {
        // Clicks land in the middle of equal slices of the run: 30 clicks over 60 s fall at 1 s, 3
        // s, 5 s and so on.
        std::this_thread::sleep_until(start + duration<double>(seconds * (k + 0.5) / clicks));
        clickedAt.push_back(monotonicNs());
        child.send(QStringLiteral("click"));
    }
    pacer.join();
    sim.waitForSent(10000);
    std::this_thread::sleep_for(milliseconds(300)); // the last line's event and paint
    const ProcessFigures after = processFigures(pid_t(child.pid()));
    const long long t1 = monotonicNs();

    // The report is asked for only after the second sample, so the exchange is not counted against
    // the child.
    child.send(QStringLiteral("report"));
    const std::optional<QString> report = child.waitFor(QStringLiteral("report"), 30000);
    child.finish();
    if (!report || !before.valid || !after.valid)
        return f;

    f.seconds = (t1 - t0) / 1e9;
    // Processor time over wall time, as a percentage: 0.6 s over 60 s gives 1%.
    f.cpuPercent = 100.0 * (after.cpuSeconds - before.cpuSeconds) / f.seconds;
    f.wakeUpsPerSecond = (after.wakeUps - before.wakeUps) / f.seconds;
    f.residentStartMb = before.residentMb;
    f.residentEndMb = after.residentMb;
    f.sent = (long long)lines * kLineBytes;
    f.report = parseReceiverReport(*report);
    f.lines = parseLineReport(f.report.lines);
    const QList<ModemSim::Frame> frames = sim.frames();
    // Click k is paired with frame k up to the shorter of the two lists. The latency runs from the
    // click to frame k's last time stamp.
    for (int k = 0; k < frames.size() && k < int(clickedAt.size()); ++k) {
        const long long lastNs = duration_cast<nanoseconds>(frames[k].last.time_since_epoch()).count();
        f.clickToFrameMs.push_back((lastNs - clickedAt[k]) / 1e6);
    }
    f.ok = true;
    return f;
}

struct Pooled {
    std::vector<double> cpu, wakeUps, residentStart, residentEnd, clickMs, lineMs, receivedPct, shownPct,
        mismatches, paintsPerSecond, replacedPct;
};

// Failed runs are dropped. Click and line latencies are pooled sample by sample across runs; every
// other figure adds one value per run.
void pool(Pooled& p, const RunFigures& f)
{
    if (!f.ok)
        return;
    p.cpu.push_back(f.cpuPercent);
    p.wakeUps.push_back(f.wakeUpsPerSecond);
    p.residentStart.push_back(f.residentStartMb);
    p.residentEnd.push_back(f.residentEndMb);
    p.clickMs.insert(p.clickMs.end(), f.clickToFrameMs.begin(), f.clickToFrameMs.end());
    p.lineMs.insert(p.lineMs.end(), f.lines.latenciesMs.begin(), f.lines.latenciesMs.end());
    // The max with 1 keeps the division away from zero, so a run that sent or received nothing
    // gives 0%.
    p.receivedPct.push_back(100.0 * f.report.received / std::max<long long>(1, f.sent));
    p.shownPct.push_back(100.0 * f.report.shown / std::max<long long>(1, f.report.received));
    p.mismatches.push_back(double(f.report.mismatches));
    p.paintsPerSecond.push_back(f.lines.paints / f.seconds);
    p.replacedPct.push_back(100.0 * f.lines.replaced / std::max<long long>(1, f.lines.lines));
}

double medianOf(const std::vector<double>& v)
{
    // NaN stands for a side with no successful run.
    return v.empty() ? NAN : summarise(v).median;
}

void printRate(int bytesPerSecond, const Pooled& tool, const Pooled& terminal, bool withTargets)
{
    // Away from the target rate, the processor and wake-up rows print "(stress)" instead of a
    // target; the other rows keep their text.
    auto target = [&](const char* text) { return QString::fromLatin1(withTargets ? text : "(stress)"); };
    printHeader();
    printRow(QStringLiteral("processor, % of one core"), summarise(tool.cpu),
             target("<3.15 (6.3/2)"), medianOf(terminal.cpu));
    printRow(QStringLiteral("wake-ups per second"), summarise(tool.wakeUps), target("<150"),
             medianOf(terminal.wakeUps));
    printRow(QStringLiteral("memory at start, MB"), summarise(tool.residentStart), QStringLiteral("<=40"),
             medianOf(terminal.residentStart));
    printRow(QStringLiteral("memory at end, MB"), summarise(tool.residentEnd), QStringLiteral("= start"),
             medianOf(terminal.residentEnd));
    printRow(QStringLiteral("click to its frame on the line, ms"), summarise(tool.clickMs), QStringLiteral("<50"),
             medianOf(terminal.clickMs));
    const Summary line = summarise(tool.lineMs);
    printRow(QStringLiteral("line sent to pane painted, ms"), line, QStringLiteral("<50"),
             medianOf(terminal.lineMs));
    printRow(QStringLiteral("bytes received of sent, %"), summarise(tool.receivedPct), QStringLiteral("100"),
             medianOf(terminal.receivedPct));
    printRow(QStringLiteral("of those, kept by the pane rule, %"), summarise(tool.shownPct),
             QStringLiteral("as the rule"), medianOf(terminal.shownPct));
    // NAN leaves the terminal's figure out: this row has no baseline.
    printRow(QStringLiteral("events not as the pane rule says"), summarise(tool.mismatches), QStringLiteral("0"),
             NAN);
    printRow(QStringLiteral("pane paints per second"), summarise(tool.paintsPerSecond), QStringLiteral("-"),
             medianOf(terminal.paintsPerSecond));
    printRow(QStringLiteral("lines replaced before painted, %"), summarise(tool.replacedPct), QStringLiteral("-"),
             medianOf(terminal.replacedPct));
    printNote(QStringLiteral("at %1 B/s: line to painted p99 %2 ms over %3 lines; runs %4; baseline: bare Qt terminal")
                  .arg(bytesPerSecond)
                  .arg(line.p99, 0, 'f', 2)
                  .arg(line.count)
                  .arg(tool.cpu.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> exitCode = runIfReceiver(argc, argv))
        return *exitCode;
    prepareEnvironment();
    QCoreApplication app(argc, argv);
    const double seconds = argument(argc, argv, 1, 60);
    const int runs = int(argument(argc, argv, 2, 3));
    std::vector<int> rates = {3840, 38400};
    // A third argument replaces both default rates with that one rate.
    if (argc > 3)
        rates = {int(argument(argc, argv, 3, 3840))};
    SimulatedModem modem;
    if (!modem.ready())
        return 1;
    ModemSim& sim = modem.sim;
    for (int bytesPerSecond : rates) {
        printTitle(QStringLiteral("Stream of 44-byte lines at %1 B/s, %2 s a run, %3 runs, platform %4")
                       .arg(bytesPerSecond)
                       .arg(seconds)
                       .arg(runs)
                       .arg(qEnvironmentVariable("QT_QPA_PLATFORM")));
        Pooled tool;
        Pooled terminal;
        for (int r = 0; r < runs; ++r) {
            pool(tool, streamRun(sim, QStringLiteral("tool"), bytesPerSecond, seconds));
            pool(terminal, streamRun(sim, QStringLiteral("terminal"), bytesPerSecond, seconds));
        }
        // Only the 3840 B/s rate is held to the targets.
        printRate(bytesPerSecond, tool, terminal, bytesPerSecond == 3840);
    }
    return 0;
}

