// Which device a port number opens, and the receive pacing figures per rate.

#include "serial/port_map.h"
#include "serial/receive_pacing.h"
#include "support/temp_config_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks which device file a port number resolves to, and the two receive pacing figures in
// milliseconds for each baud rate.
class TestPortMap : public QObject {
    Q_OBJECT
private slots:
    void linkFolderFollowsConfigHome();
    void deviceFor_data();
    void deviceFor();
    void pacing_data();
    void pacing();
};

// The expected folder is built from the temporary home's path, so this passes only if linkFolder()
// lands under whatever config home this test set up.
void TestPortMap::linkFolderFollowsConfigHome()
{
    TempConfigHome home;
    QVERIFY(home.isValid());
    QCOMPARE(portmap::linkFolder(), home.path() + QStringLiteral("/Lumerack/ports"));
}

// The table maps ports 1–32 to ttyS0–31, 33–64 to ttyUSB0–31 and 65–96 to ttyACM0–31: for example,
// port 33 gives ttyUSB(33−33) = ttyUSB0. A comN entry in the links folder overrides the table even
// when it is dangling: port 3 gives nothing although ttyS2 exists. Ports below 1 give nothing even
// with a link.
void TestPortMap::deviceFor_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("expected"); // "dev/<name>", "target/<name>", "links/<name>" or ""

    QTest::newRow("COM1 first of ttyS") << 1 << "dev/ttyS0";
    QTest::newRow("COM32 last of ttyS") << 32 << "dev/ttyS31";
    QTest::newRow("COM33 first of ttyUSB") << 33 << "dev/ttyUSB0";
    QTest::newRow("COM64 last of ttyUSB") << 64 << "dev/ttyUSB31";
    QTest::newRow("COM65 first of ttyACM") << 65 << "dev/ttyACM0";
    QTest::newRow("COM96 last of ttyACM") << 96 << "dev/ttyACM31";
    QTest::newRow("COM97 beyond the table") << 97 << "";
    QTest::newRow("table device missing") << 2 << "";
    QTest::newRow("link wins over the table") << 5 << "target/modem";
    QTest::newRow("dangling link, table device present") << 3 << "";
    QTest::newRow("link beyond the table") << 200 << "target/modem";
    QTest::newRow("chain of links") << 8 << "target/modem";
    QTest::newRow("plain file named comN") << 7 << "links/com7";
    QTest::newRow("port 0, link present") << 0 << "";
    QTest::newRow("negative, link present") << -1 << "";
    QTest::newRow("lowest 16-bit") << -32768 << "";
    QTest::newRow("highest 16-bit, no link") << 32767 << "";
}

void TestPortMap::deviceFor()
{
    QFETCH(int, port);
    QFETCH(QString, expected);

    // Each data row gets a fresh tree, so links made here never leak between rows.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir dir(root.path());
    for (const char* sub : {"dev", "links", "target"})
        QVERIFY(dir.mkpath(QLatin1String(sub)));
    const auto touch = [&](const QString& relative) {
        QFile f(dir.filePath(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    // The ends of each range, plus the neighbours an off-by-one would land on.
    for (const char* name : {"ttyS0", "ttyS2", "ttyS4", "ttyS31", "ttyS32", "ttyUSB0", "ttyUSB31",
                             "ttyUSB32", "ttyACM0", "ttyACM31", "ttyACM32"})
        touch(QStringLiteral("dev/") + QLatin1String(name));
    touch(QStringLiteral("target/modem"));
    touch(QStringLiteral("links/com7"));
    // com8 points at com5, which points at modem, so the "chain of links" row needs deviceFor to
    // follow every hop.
    const auto link = [&](const QString& target, const QString& name) {
        QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("links/") + name)));
    };
    link(dir.filePath("target/modem"), "com5");
    link(dir.filePath("target/unplugged"), "com3");
    link(dir.filePath("target/modem"), "com200");
    link(dir.filePath("links/com5"), "com8");
    link(dir.filePath("target/modem"), "com0");
    link(dir.filePath("target/modem"), "com-1");

    // Both sides are compared as canonical paths, so deviceFor must return the fully resolved
    // file. An empty expected value stays a null string.
    const QString want = expected.isEmpty() ? QString() : QFileInfo(dir.filePath(expected)).canonicalFilePath();
    QCOMPARE(portmap::deviceFor(port, dir.filePath("links"), dir.filePath("dev")), want);
}

// The figures fit quiet = ceil(20000/baud) with a 2 ms floor, and latest = ceil(320000/baud) with
// a 20 ms floor. At 300 baud that gives 66.7→67 and 1066.7→1067. At 10000 it gives exactly 2 and
// 32, so rounding must not add one.
void TestPortMap::pacing_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("quiet");
    QTest::addColumn<int>("latest");
    QTest::newRow("300") << 300 << 67 << 1067;
    QTest::newRow("1200") << 1200 << 17 << 267;
    QTest::newRow("2400") << 2400 << 9 << 134;
    QTest::newRow("4800") << 4800 << 5 << 67;
    QTest::newRow("9600") << 9600 << 3 << 34;
    QTest::newRow("10000 exact") << 10000 << 2 << 32;
    QTest::newRow("19200") << 19200 << 2 << 20;
    QTest::newRow("38400") << 38400 << 2 << 20;
    QTest::newRow("115200") << 115200 << 2 << 20;
}

void TestPortMap::pacing()
{
    QFETCH(int, baud);
    QFETCH(int, quiet);
    QFETCH(int, latest);
    QCOMPARE(pacing::quietMs(baud), quiet);
    QCOMPARE(pacing::latestMs(baud), latest);
}

QTEST_GUILESS_MAIN(TestPortMap)
#include "test_port_map.moc"
