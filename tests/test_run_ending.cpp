// How the run ends: "Close software", the close box and the system's ending
// signals, each in a process of its own so that the end of the process itself
// is what is checked, and that it leaves no lock on the port behind.

#include "serial/port_map.h"
#include "sim/modem_sim.h"
#include "support/line_record.h"
#include "support/port_lock.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tool in a child process, started and waited for with the system's own
// calls, so that how it ended is known: its exit status, or the signal that
// ended it. The signals that end the run start unblocked and at their
// defaults there, whatever the test runner was started with.
class Tool {
public:
    Tool(const QString& scenario, const QString& port)
    {
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            qFatal("pipe2: %s", std::strerror(errno));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t endings;
        sigemptyset(&endings);
        posix_spawnattr_setsigmask(&attributes, &endings);
        for (int number : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&endings, number);
        posix_spawnattr_setsigdefault(&attributes, &endings);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        QByteArray program(DRIVER_DIR "/tool_ending_driver");
        QByteArray scenarioArg = scenario.toLocal8Bit();
        QByteArray portArg = port.toLocal8Bit();
        char* argv[] = {program.data(), scenarioArg.data(), portArg.data(), nullptr};
        const int spawned = ::posix_spawn(&pid_, program.constData(), &actions, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        toTool_ = input[1];
        fromTool_ = output[0];
        ::fcntl(fromTool_, F_SETFL, ::fcntl(fromTool_, F_GETFL) | O_NONBLOCK);
        if (spawned != 0) {
            pid_ = -1;
            qWarning("posix_spawn: %s", std::strerror(spawned));
        }
    }
    ~Tool()
    {
        if (pid_ > 0 && !ended()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        ::close(toTool_);
        ::close(fromTool_);
    }

    qint64 pid() const { return pid_; }
    void write(const QByteArray& line) { [[maybe_unused]] const ssize_t n = ::write(toTool_, line.data(), line.size()); }

    // The simulator answers from its own threads; these keep this loop turning too.
    bool waitForOutput(const QString& text)
    {
        return QTest::qWaitFor([&] { return output().contains(text); }, 10000);
    }
    bool waitForEnd()
    {
        return QTest::qWaitFor([&] { return ended(); }, 10000);
    }
    // "exit status N" or "signal N"
    QString ending()
    {
        if (!ended())
            return QStringLiteral("still running");
        if (WIFSIGNALED(status_))
            return QStringLiteral("signal %1").arg(WTERMSIG(status_));
        return QStringLiteral("exit status %1").arg(WEXITSTATUS(status_));
    }
    int exitCode() { return ended() && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
    QString output()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fromTool_, buffer, sizeof buffer)) > 0)
            output_ += QString::fromLocal8Bit(buffer, int(n));
        return output_;
    }

private:
    bool ended()
    {
        if (!ended_ && pid_ > 0)
            ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        return ended_;
    }

    pid_t pid_ = -1;
    int toTool_ = -1;   // its standard input
    int fromTool_ = -1; // its standard output and error
    int status_ = 0;
    bool ended_ = false;
    QString output_;
};

} // namespace

class TestRunEnding : public QObject {
    Q_OBJECT
private slots:
    void closeSoftware_data();
    void closeSoftware();
    void closeSoftwareWhenThePortCannotOpen();
    void windowClosedWhileAHandlerWaits();
    void everyEndGivesThePortBack_data();
    void everyEndGivesThePortBack();
};

void TestRunEnding::closeSoftware_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("simPort");
    QTest::addColumn<int>("baudSeen");
    // Never opened: the control's standing port 1 at 9600, whatever the lists show.
    QTest::newRow("port open") << "open" << 101 << 19200;
    QTest::newRow("closed after an open") << "closed-after-open" << 101 << 19200;
    QTest::newRow("never opened") << "never-opened" << 1 << 9600;
    QTest::newRow("pressed during a reconnect wait") << "during-reconnect" << 101 << 19200;
}

void TestRunEnding::closeSoftware()
{
    QFETCH(QString, scenario);
    QFETCH(int, simPort);
    QFETCH(int, baudSeen);
    ConfigHome home;
    ModemSim sim(simPort);
    QVERIFY(sim.isValid());

    Tool tool(scenario, QStringLiteral(" 101"));
    QVERIFY2(tool.waitForEnd(), "the tool did not end");
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY2(!tool.output().contains("RESUMED"), qPrintable(tool.output()));
    QVERIFY2(!tool.output().contains("BOX"), qPrintable(tool.output()));
    QVERIFY(sim.waitForBytes(7, 1000));
    QCOMPARE(sim.received(), QByteArray("SL++O\r\n"));
    QCOMPARE(sim.lineSettings().baud, baudSeen);
    QCOMPARE(portlock::filesFor(sim.devicePath()), QStringList());
}

void TestRunEnding::closeSoftwareWhenThePortCannotOpen()
{
    ConfigHome home;
    // Port 1 names a device that has gone away (never a real port of this machine).
    QVERIFY(QDir().mkpath(portmap::linkFolder()));
    QVERIFY(QFile::link(home.path() + "/gone", portmap::linkFolder() + "/com1"));
    Tool tool(QStringLiteral("never-opened"), QStringLiteral(" 101"));
    QVERIFY2(tool.waitForEnd(), "the tool did not end");
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY2(tool.output().contains("BOX Invalid port number."), qPrintable(tool.output()));
    QVERIFY2(!tool.output().contains("RESUMED"), qPrintable(tool.output()));
}

void TestRunEnding::windowClosedWhileAHandlerWaits()
{
    ConfigHome home;
    ModemSim sim(101);
    QVERIFY(sim.isValid());
    Tool tool(QStringLiteral("window-closed-during-wait"), QStringLiteral(" 101"));
    QVERIFY2(tool.waitForEnd(), "the tool did not end");
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY2(tool.output().contains("BOX ALL SETTINGS ARE RESTORED"), qPrintable(tool.output()));
    QVERIFY2(!tool.output().contains("Factory defaults"), qPrintable(tool.output()));
    QVERIFY2(!tool.output().contains("RESUMED"), qPrintable(tool.output()));
    // The process is gone: all it wrote is on the line once the frame is.
    QCOMPARE(lineAfter(sim, 7), QByteArray("SL*R>\r\n"));
}

void TestRunEnding::everyEndGivesThePortBack_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("signalNumber"); // 0: the close box
    QTest::newRow("close box") << "open-and-wait" << 0;
    QTest::newRow("SIGTERM (logout)") << "open-and-wait" << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << "open-and-wait" << int(SIGINT);
    QTest::newRow("SIGHUP (terminal gone)") << "open-and-wait" << int(SIGHUP);
    QTest::newRow("close box, handler paused in a wait") << "paused-in-a-wait" << 0;
    QTest::newRow("SIGTERM, handler paused in a wait") << "paused-in-a-wait" << int(SIGTERM);
}

void TestRunEnding::everyEndGivesThePortBack()
{
    QFETCH(QString, scenario);
    QFETCH(int, signalNumber);
    ConfigHome home;
    ModemSim sim(101);
    QVERIFY(sim.isValid());

    Tool tool(scenario, QStringLiteral(" 101"));
    QByteArray sent;
    if (scenario == "paused-in-a-wait") {
        sent = "SL*R>\r\n"; // the first frame, written just before its pause
        QVERIFY2(sim.waitForBytes(sent.size(), 10000), qPrintable(tool.output()));
    } else {
        QVERIFY2(tool.waitForOutput(QStringLiteral("OPEN")), qPrintable(tool.output()));
    }
    // While the port is open its lock names the tool; so this is where to look.
    const QStringList locks = portlock::filesFor(sim.devicePath());
    QCOMPARE(locks.size(), 1);
    QCOMPARE(portlock::holderOf(locks.first()), tool.pid());

    if (signalNumber == 0)
        tool.write("close\n");
    else
        QCOMPARE(::kill(pid_t(tool.pid()), signalNumber), 0);
    QVERIFY2(tool.waitForEnd(), "the tool did not end");
    // A signal ends the process by that very signal, as a shell or a service
    // manager expects.
    const QString ending =
        signalNumber == 0 ? QStringLiteral("exit status 0") : QStringLiteral("signal %1").arg(signalNumber);
    QCOMPARE(tool.ending(), ending);
    QVERIFY2(!tool.output().contains("RESUMED"), qPrintable(tool.output()));
    QCOMPARE(portlock::filesFor(sim.devicePath()), QStringList());
    // Nothing new went out on the way.
    QVERIFY(!sim.waitForBytes(sent.size() + 1, 300));
    QCOMPARE(sim.received(), sent);
}

QTEST_MAIN(TestRunEnding)
#include "test_run_ending.moc"
