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
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The tool in a child process. The signals that end the run start at their
// defaults there, whatever the test runner was started with.
class Tool {
public:
    Tool(const QString& scenario, const QString& port)
    {
        p_.setProgram(QStringLiteral(DRIVER_DIR "/tool_ending_driver"));
        p_.setArguments({scenario, port});
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.setChildProcessModifier([] {
            for (int number : {SIGTERM, SIGINT, SIGHUP})
                std::signal(number, SIG_DFL);
        });
        p_.start();
    }
    ~Tool()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }

    qint64 pid() const { return p_.processId(); }
    void write(const QByteArray& line) { p_.write(line); }

    // The simulator answers from its own threads; these keep this loop turning too.
    bool waitForOutput(const QString& text)
    {
        return QTest::qWaitFor([&] { return output().contains(text); }, 10000);
    }
    bool waitForEnd()
    {
        return QTest::qWaitFor([&] { return p_.state() == QProcess::NotRunning; }, 10000);
    }
    bool endedNormally() const { return p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0; }
    int exitCode() const { return p_.exitCode(); }
    QString output()
    {
        output_ += QString::fromLocal8Bit(p_.readAll());
        return output_;
    }

private:
    QProcess p_;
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
    QVERIFY2(tool.endedNormally(), qPrintable(tool.output()));
    QVERIFY2(!tool.output().contains("RESUMED"), qPrintable(tool.output()));
    QCOMPARE(portlock::filesFor(sim.devicePath()), QStringList());
    // Nothing new went out on the way.
    QVERIFY(!sim.waitForBytes(sent.size() + 1, 300));
    QCOMPARE(sim.received(), sent);
}

QTEST_MAIN(TestRunEnding)
#include "test_run_ending.moc"
