// How the run ends: "Close software" and the close box, each in a process of
// its own so that the end of the process itself is what is checked.

#include "serial/port_map.h"
#include "sim/modem_sim.h"
#include "support/line_record.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Ending {
    bool finished = false;
    int exitCode = -1;
    QString output;
    qint64 elapsedMs = 0;
};

Ending runDriver(const QString& scenario, const QString& port)
{
    QProcess p;
    p.setProgram(QStringLiteral(DRIVER_DIR "/tool_ending_driver"));
    p.setArguments({scenario, port});
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start();
    Ending e;
    // The simulator answers from its own threads; keep this loop turning too.
    e.finished = QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
    e.elapsedMs = clock.elapsed();
    if (!e.finished) {
        p.kill();
        p.waitForFinished();
    }
    e.exitCode = p.exitCode();
    e.output = QString::fromLocal8Bit(p.readAll());
    return e;
}

} // namespace

class TestRunEnding : public QObject {
    Q_OBJECT
private slots:
    void closeSoftware_data();
    void closeSoftware();
    void closeSoftwareWhenThePortCannotOpen();
    void windowClosedWhileAHandlerWaits();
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

    const Ending e = runDriver(scenario, QStringLiteral(" 101"));
    QVERIFY2(e.finished, "the tool did not end");
    QCOMPARE(e.exitCode, 0);
    QVERIFY2(!e.output.contains("RESUMED"), qPrintable(e.output));
    QVERIFY2(!e.output.contains("BOX"), qPrintable(e.output));
    QVERIFY(sim.waitForBytes(7, 1000));
    QCOMPARE(sim.received(), QByteArray("SL++O\r\n"));
    QCOMPARE(sim.lineSettings().baud, baudSeen);
}

void TestRunEnding::closeSoftwareWhenThePortCannotOpen()
{
    ConfigHome home;
    // Port 1 names a device that has gone away (never a real port of this machine).
    QVERIFY(QDir().mkpath(portmap::linkFolder()));
    QVERIFY(QFile::link(home.path() + "/gone", portmap::linkFolder() + "/com1"));
    const Ending e = runDriver(QStringLiteral("never-opened"), QStringLiteral(" 101"));
    QVERIFY2(e.finished, "the tool did not end");
    QCOMPARE(e.exitCode, 0);
    QVERIFY2(e.output.contains("BOX Invalid port number."), qPrintable(e.output));
    QVERIFY2(!e.output.contains("RESUMED"), qPrintable(e.output));
}

void TestRunEnding::windowClosedWhileAHandlerWaits()
{
    ConfigHome home;
    ModemSim sim(101);
    QVERIFY(sim.isValid());
    const Ending e = runDriver(QStringLiteral("window-closed-during-wait"), QStringLiteral(" 101"));
    QVERIFY2(e.finished, "the tool did not end");
    QCOMPARE(e.exitCode, 0);
    QVERIFY2(e.output.contains("BOX ALL SETTINGS ARE RESTORED"), qPrintable(e.output));
    QVERIFY2(!e.output.contains("Factory defaults"), qPrintable(e.output));
    QVERIFY2(!e.output.contains("RESUMED"), qPrintable(e.output));
    // The process is gone: all it wrote is on the line once the frame is.
    QCOMPARE(lineAfter(sim, 7), QByteArray("SL*R>\r\n"));
}

QTEST_MAIN(TestRunEnding)
#include "test_run_ending.moc"
