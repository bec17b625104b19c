/*
 * Runs the receiving end of the stream benchmarks as a child process. runIfReceiver recognises the
 * receiver arguments, builds the application, and opens either the tool's window or the bare
 * terminal on the simulator's port. Each role counts received and shown characters, feeds every
 * receive into a LineWatch, and then answers click, report and quit commands through serve until
 * quit. In the parent, startReceiver launches the child and waits for "ready", and
 * parseReceiverReport splits the report back into numbers.
 */
#include "receiver.h"

#include "baselines.h"
#include "child_process.h"
#include "stamped_lines.h"
#include "tool_window.h"

#include "link/modem_link.h"
#include "link/response_pane.h"
#include "rules/pane_text.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "sim/modem_sim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// Running totals kept for the child's whole life and read by the report command.
struct Counts {
    long long received = 0;
    long long shown = 0;
    long long mismatches = 0;
};

// Wires the commands; `click` presses the sending button.
int serve(const std::function<void()>& click, const Counts& counts, const LineWatch& watch)
{
    // The handler captures `click`, `counts` and `watch` by reference. This holds because exec
    // blocks here until quit, so all three outlive every command.
    Commands commands;
    QObject::connect(&commands, &Commands::command, qApp, [&](const QString& line) {
        if (line == QLatin1String("click")) {
            click();
            say(QStringLiteral("clicked"));
        } else if (line == QLatin1String("report")) {
            say(QStringLiteral("report received %1 shown %2 mismatches %3 %4")
                    .arg(counts.received)
                    .arg(counts.shown)
                    .arg(counts.mismatches)
                    .arg(watch.report()));
        } else if (line == QLatin1String("quit")) {
            qApp->quit();
        }
    });
    // Said only after the handler is connected, so the parent's first command is handled.
    say(QStringLiteral("ready"));
    return qApp->exec();
}

int runTool(int port, int baud)
{
    ToolWindow tool;
    // The answer starts with "failed", so the parent's waitFor echoes it to stderr.
    if (!tool.openPort(port, baud)) {
        say(QStringLiteral("failed to open port %1").arg(port));
        return 1;
    }
    ResponsePane* pane = tool.probe().pane();
    QPushButton* button = tool.probe().button(id::GetRxFrequency);
    Counts counts;
    // A stamped line counts as still held when the pane's text contains it.
    LineWatch watch(pane->viewport(), [pane](const QString& line) { return pane->text().contains(line); });
    // A snapshot of the pane before each receive event, used to check the pane rule.
    QString before = pane->text();
    // Connected after the window's own, so the pane has handled the text.
    QObject::connect(&tool.probe().link(), &ModemLink::received, qApp, [&](const QString& text) {
        counts.received += text.size();
        // The pane passes when its text equals what pane::afterReceive gives for the snapshot plus
        // the new text. Shown characters are then capped at pane::kLimit - 2 per event.
        if (pane->text() == pane::afterReceive(before, text))
            counts.shown += std::min<long long>(text.size(), pane::kLimit - 2);
        else
            ++counts.mismatches;
        // The snapshot is refreshed so the next event is checked against this one's result.
        before = pane->text();
        watch.received(text);
    });
    // Retaken when the button is clicked, so the next comparison starts from the pane as it is
    // then.
    QObject::connect(button, &QPushButton::clicked, qApp, [&] { before = pane->text(); });
    return serve([button] { button->click(); }, counts, watch);
}

int runTerminal(const QString& device, int baud)
{
    BareTerminal terminal;
    terminal.show();
    if (!terminal.open(device, baud)) {
        say(QStringLiteral("failed to open %1").arg(device));
        return 1;
    }
    Counts counts;
    // The terminal keeps every line in its scroll-back, so each line is treated as still held.
    LineWatch watch(terminal.view()->viewport(), [](const QString&) { return true; });
    QObject::connect(&terminal, &BareTerminal::received, qApp, [&](const QString& text) {
        counts.received += text.size();
        // The terminal is counted as showing everything it receives.
        counts.shown += text.size();
        watch.received(text);
    });
    return serve([&terminal] { terminal.sendButton()->click(); }, counts, watch);
}

// The first argument that marks a process as a receiver.
constexpr char kReceiver[] = "receiver";

} // namespace

// Arguments go in as argv[1..5]: the marker, the role, the port number, the device path and the
// rate. Start-up gets 30 s to say "ready".
bool startReceiver(Child& child, const QString& role, const ModemSim& sim, int baud)
{
    // The tool finds the port by its number, the terminal is handed the device.
    if (!child.start({QLatin1String(kReceiver), role, QString::number(sim.port()), sim.devicePath(),
                      QString::number(baud)})
        || !child.waitFor(QStringLiteral("ready"), 30000)) {
        std::fprintf(stderr, "the %s did not start\n", qPrintable(role));
        return false;
    }
    return true;
}

std::optional<int> runIfReceiver(int argc, char** argv)
{
    // Six arguments are needed: the program name, the marker, the role, the port, the device and
    // the rate.
    if (argc < 6 || qstrcmp(argv[1], kReceiver) != 0)
        return std::nullopt;
    // Must come before the application object, which reads the platform setting.
    prepareEnvironment();
    QApplication app(argc, argv);
    const QString role = QString::fromLatin1(argv[2]);
    const int baud = std::atoi(argv[5]);
    if (role == QLatin1String("tool"))
        return runTool(std::atoi(argv[3]), baud);
    if (role == QLatin1String("terminal"))
        return runTerminal(QString::fromLocal8Bit(argv[4]), baud);
    // The answer starts with "unknown", so the parent echoes it, and the process exits with code
    // 2.
    say(QStringLiteral("unknown role %1").arg(role));
    return 2;
}

ReceiverReport parseReceiverReport(const QString& text)
{
    ReceiverReport r;
    // The input is the report with "report" already stripped by waitFor, e.g. "received R shown S
    // mismatches M lines ...". The values sit at words 1, 3 and 5, and the LineWatch report starts
    // at word 6.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    r.received = words.value(1).toLongLong();
    r.shown = words.value(3).toLongLong();
    r.mismatches = words.value(5).toLongLong();
    r.lines = words.mid(6).join(QLatin1Char(' '));
    return r;
}

} // namespace bench
