// Runs the real window in its own process and drives one way of ending the
// run, so a test can see that the process itself ends, and when.
//
//   tool_ending_driver <scenario> <port text>
//
// Prints "BOX <text>" for every box shown (each is answered Yes, or OK), and
// "RESUMED" if a paused operation ever carries on after the run was ended.
// Two scenarios keep running until they are ended from outside, by a signal
// or by the line "close" on standard input (the window closes as by its
// close box): "open-and-wait" once it has printed "OPEN", "paused-in-a-wait"
// once the first frame of "Set factory defaults" is on the line.

#include "app/identity.h"
#include "app/main_window.h"
#include "link/chooser_list.h"
#include "support/event_wait.h"
#include "support/message_box_answerer.h"
#include "support/window_probe.h"
#include "wait/system_wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {
void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        say("usage: tool_ending_driver <scenario> <port text>");
        return 2;
    }
    const QString scenario = QString::fromLocal8Bit(argv[1]);
    const QString port = QString::fromLocal8Bit(argv[2]);

    identity::apply();
    MainWindow window; // ends the run the way the tool does
    window.endOnTerminationSignals();
    window.show();
    WindowProbe probe(window);
    MessageBoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Ok});
    QObject::connect(&boxes, &MessageBoxAnswerer::boxSeen, [](const QString& text) {
        say(QStringLiteral("BOX ") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("|")));
    });

    auto press = [&probe](std::string_view name) { probe.button(name)->click(); };
    auto openPort = [&] {
        probe.list(id::PortList)->setText(port);
        press(id::OpenPort);
    };

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            input.setEnabled(false);
        else if (QByteArray(buffer, int(n)).contains("close"))
            window.close();
    });

    std::optional<testwait::InNextPause> duringThePause;
    QTimer::singleShot(0, [&] {
        if (scenario == "open") {
            openPort();
            press(id::CloseSoftware);
        } else if (scenario == "closed-after-open") {
            openPort();
            press(id::ClosePort);
            press(id::CloseSoftware);
        } else if (scenario == "never-opened") {
            press(id::CloseSoftware);
        } else if (scenario == "during-reconnect") {
            openPort();
            duringThePause.emplace([&] { press(id::CloseSoftware); });
            press(id::GetSerialParams);
        } else if (scenario == "window-closed-during-wait") {
            openPort();
            probe.moreSettings()->click();
            // The question box is no pause: the close comes once the first
            // frame is out and the handler waits.
            duringThePause.emplace([&] { window.close(); });
            press(id::FactoryDefaults); // answered Yes
        } else if (scenario == "open-and-wait") {
            openPort();
            say("OPEN");
            return;
        } else if (scenario == "paused-in-a-wait") {
            openPort();
            probe.moreSettings()->click();
            platform::setTickSource([] { return 0u; }); // its pause never runs out
            press(id::FactoryDefaults); // answered Yes
        } else {
            say("unknown scenario");
            std::exit(2);
        }
        say("RESUMED");
        std::exit(4);
    });
    app.exec();
    say("RESUMED");
    return 4;
}
