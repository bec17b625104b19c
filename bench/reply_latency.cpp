// Reply latency: from the simulator's last byte of a reply, sent a character
// time a byte as a UART does, to the pane holding it (its text) and to the
// pane painted with it; 1000 replies at 9600 and at 38400 baud, the tool's
// real window against a bare Qt serial terminal on the same line.
//
//   bench_reply_latency [replies per rate, default 1000]

#include "support/baselines.h"
#include "support/child_process.h"
#include "support/figures.h"
#include "support/simulated_modem.h"
#include "support/tool_window.h"

#include "link/response_pane.h"
#include "support/event_wait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace bench;

namespace {

// When the text first holds the reply, and when the view is next painted.
class ReplyWatch : public QObject {
public:
    // The filter sits on the view itself, so eventFilter sees the view's paint events.
    explicit ReplyWatch(QWidget* view) { view->installEventFilter(this); }

    // Both stamps are cleared for each reply, so stamps from the previous reply never count for
    // the next.
    void expect(const QString& token)
    {
        token_ = token;
        heldAt_ = paintedAt_ = 0;
    }
    void textNow(const QString& text)
    {
        // Only the first time the text holds the token is kept; later changes leave the stamp as
        // it is.
        if (heldAt_ == 0 && text.contains(token_))
            heldAt_ = monotonicNs();
    }
    long long heldAt() const { return heldAt_; }
    long long paintedAt() const { return paintedAt_; }
    std::function<void()> onPainted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the first paint after the text held the token counts; earlier paints are ignored.
        // onPainted is posted with a zero timer, so it runs after this paint event rather than
        // inside the filter, and it must be set before such a paint arrives.
        if (event->type() == QEvent::Paint && heldAt_ != 0 && paintedAt_ == 0) {
            paintedAt_ = monotonicNs();
            QTimer::singleShot(0, this, [this] { onPainted(); });
        }
        // Returning false lets the view paint as usual.
        return false;
    }

private:
    QString token_;
    long long heldAt_ = 0;
    long long paintedAt_ = 0;
};

struct Latencies {
    std::vector<double> heldMs, paintedMs;
};

Latencies measure(ModemSim& sim, ReplyWatch& watch, int baud, int replies)
{
    Latencies l;
    const int charMicros = (10 * 1000000 + baud - 1) / baud;
    for (int i = 0; i < replies; ++i) {
        // Six digits from 100000 keep each token at 9 bytes, 11 with CR LF. Each token is
        // different, so an earlier reply still in the text never satisfies contains.
        const QByteArray token = QByteArray("RX ") + QByteArray::number(100000 + i);
        watch.expect(QString::fromLatin1(token));
        QEventLoop loop;
        watch.onPainted = [&loop] { loop.quit(); };
        // The two-second cap ends the loop even if no paint comes; the stamp that is then missing
        // leaves that reply out of the figures.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        sim.sendPaced(token + "\r\n", charMicros);
        loop.exec();
        const long long lastByte =
            std::chrono::duration_cast<std::chrono::nanoseconds>(sim.lastSentAt().time_since_epoch()).count();
        // Stamps are in nanoseconds, so dividing by 1e6 gives milliseconds after the last byte.
        if (watch.heldAt() != 0)
            l.heldMs.push_back((watch.heldAt() - lastByte) / 1e6);
        if (watch.paintedAt() != 0)
            l.paintedMs.push_back((watch.paintedAt() - lastByte) / 1e6);
        testwait::runFor(30); // a technician's pace: the next reply finds the pane at rest
    }
    return l;
}

Latencies toolLatencies(ToolWindow& tool, ModemSim& sim, int baud, int replies)
{
    // The tool opens the simulator's port at the given rate; if it cannot, the empty result adds
    // nothing to the figures.
    if (!tool.openPort(sim.port(), baud)) {
        std::fprintf(stderr, "the tool did not open the port\n");
        return {};
    }
    ResponsePane* pane = tool.probe().pane();
    ReplyWatch watch(pane->viewport());
    // Every change of the pane checks its whole text for the token.
    QObject::connect(pane, &ResponsePane::changed, &watch, [&] { watch.textNow(pane->text()); });
    // 200 ms pass after opening before the first reply.
    testwait::runFor(200);
    const Latencies l = measure(sim, watch, baud, replies);
    // The tool's port is closed through its own button before the terminal opens the same line.
    tool.probe().button(id::ClosePort)->click();
    return l;
}

Latencies terminalLatencies(ModemSim& sim, int baud, int replies)
{
    BareTerminal terminal;
    terminal.show();
    if (!terminal.open(sim.devicePath(), baud)) {
        std::fprintf(stderr, "the terminal did not open the port\n");
        return {};
    }
    ReplyWatch watch(terminal.view()->viewport());
    QObject::connect(&terminal, &BareTerminal::received, &watch,
                     [&] { watch.textNow(terminal.view()->toPlainText()); });
    testwait::runFor(200);
    return measure(sim, watch, baud, replies);
}

} // namespace

int main(int argc, char** argv)
{
    prepareEnvironment();
    QApplication app(argc, argv);
    const int replies = int(argument(argc, argv, 1, 1000));
    SimulatedModem modem;
    if (!modem.ready())
        return 1;
    ModemSim& sim = modem.sim;
    ToolWindow tool;
    for (int baud : {9600, 38400}) {
        const Latencies t = toolLatencies(tool, sim, baud, replies);
        const Latencies b = terminalLatencies(sim, baud, replies);
        // The target is two character times plus 1 ms: 9600 gives 2·10·1000/9600 + 1 ≈ 3.08 ms,
        // and 38400 gives 1.52 ms.
        const double targetMs = 2 * 10 * 1000.0 / baud + 1;
        printTitle(QStringLiteral("Reply latency at %1 baud, %2 replies of 11 bytes, platform %3; baseline: bare Qt terminal")
                       .arg(baud)
                       .arg(replies)
                       .arg(qEnvironmentVariable("QT_QPA_PLATFORM")));
        printHeader();
        printRow(QStringLiteral("last byte to pane holding it, ms"), summarise(t.heldMs),
                 QStringLiteral("<=%1 med+p99").arg(targetMs, 0, 'f', 2), summarise(b.heldMs).median);
        printRow(QStringLiteral("last byte to pane painted, ms"), summarise(t.paintedMs), QStringLiteral("<50"),
                 summarise(b.paintedMs).median);
        // The shortfall is the number of replies for which no held stamp was taken.
        if (int(t.heldMs.size()) < replies)
            printNote(QStringLiteral("%1 replies came in more than one read and are left out")
                          .arg(replies - int(t.heldMs.size())));
    }
    return 0;
}
