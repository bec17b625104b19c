// The serial-port control against a simulated modem on a pseudo-terminal:
// settings on the line, refusals, bytes both ways, receive pacing, draining on
// close, a modem that goes away and one that stops reading.

#include "serial/serial_port_control.h"
#include "serial/line_output.h"
#include "serial/port_map.h"
#include "serial/receive_pacing.h"
#include "sim/modem_sim.h"
#include "support/event_wait.h"
#include "support/temp_config_home.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono;
using Clock = steady_clock;

namespace {

constexpr int kPort = 101;

// Takes the input at every receive event, the way the tool's handler does.
struct ReceiveLog {
    explicit ReceiveLog(SerialPortControl& comm)
    {
        // The context object is the connection's receiver, so the connection ends when the log is
        // destroyed. The lambda holds a reference to the control, so each test declares the log
        // after its control; it is then destroyed first.
        QObject::connect(&comm, &SerialPortControl::lineEvent, &context, [this, &comm] {
            if (comm.lastEvent() == SerialPortControl::SendEvent) {
                // Send events are only counted. They never take input, so `reads` and `times`
                // record receive events alone.
                ++sendEvents;
                return;
            }
            // One entry per receive event, even when nothing waits, so `reads.size()` is the
            // number of events. `takeInput` takes at most the input length, so with a length of 4
            // an event that finds "ABCDEFGHI" records "ABCD".
            reads.append(comm.takeInput());
            times.append(Clock::now());
        });
    }
    // Joins the reads so the tests can check the total content whatever split the control made.
    // For example, {"SL@R", "=12\r\n"} joins to "SL@R=12\r\n".
    QString joined() const { return reads.join(QString()); }

    QObject context;
    QStringList reads;
    // Parallel to `reads`: entry i holds the moment read i was taken.
    QList<Clock::time_point> times;
    int sendEvents = 0;
};

// Builds the 256 characters U+0000 to U+00FF in order. Character i pairs with byte i of
// `allBytes`, which is how the tests expect Latin-1 text to map to the wire.
QString allLatin1()
{
    QString s;
    for (int i = 0; i < 256; ++i)
        s.append(QChar(i));
    return s;
}

// Builds the byte values 0 to 255 in order, the wire image of `allLatin1`.
QByteArray allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

// A line whose output the system reports as held until `drainsAfterMs`
// (never when negative): `queued` bytes in its queue and the transmitter
// busy or not. Stands in for the system's answer while it lives, and notes
// the longest the control went without asking, which tells a process held
// up by the machine.
class HeldLine {
public:
    HeldLine(qint64 queued, bool transmitting, int drainsAfterMs)
        : start_(Clock::now()), lastAsked_(start_)
    {
        // The rows' values are captured by copy. The query's int argument is ignored, so every
        // line gets the same answer.
        lineoutput::setHeldQuery([=, this](int) {
            const auto now = Clock::now();
            // Keeps the longest gap between two consecutive queries. A large gap means the control
            // went that long without asking, for example because the process was not scheduled.
            longestSilence_ = std::max(longestSilence_, now - lastAsked_);
            lastAsked_ = now;
            // Once `drainsAfterMs` has passed, the answer is a default-constructed Held, which the
            // rows treat as a drained line. A negative value keeps the held answer for the
            // object's whole life.
            if (drainsAfterMs >= 0 && now - start_ >= milliseconds(drainsAfterMs))
                return lineoutput::Held{};
            return lineoutput::Held{queued, transmitting};
        });
    }
    ~HeldLine() { lineoutput::setHeldQuery({}); }
    // Copying is deleted because a copy's destructor would clear the query while the original is
    // still meant to be installed.
    HeldLine(const HeldLine&) = delete;
    HeldLine& operator=(const HeldLine&) = delete;

    // Counts the tail from the last query to `end` as well. For example, queries at 0, 10 and 20
    // ms with `end` at 90 ms give 70 ms, so a close that stopped asking early still counts as a
    // long silence.
    Clock::duration longestSilenceUntil(Clock::time_point end) const
    {
        return std::max(longestSilence_, end - lastAsked_);
    }

private:
    Clock::time_point start_;
    Clock::time_point lastAsked_;
    Clock::duration longestSilence_{};
};

QString linkIn(int port)
{
    // Builds the link path for a port, for example "com121" for port 121, inside the link folder.
    // `openRefusals` plants links there.
    return QDir(portmap::linkFolder()).filePath(QStringLiteral("com%1").arg(port));
}

} // namespace

// Qt Test runs `initTestCase` once, then each private slot (once per data row where a `_data` slot
// exists), with `cleanup` after each test.
class TestSerialControl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void standingValuesAndTheirKeeping();
    void settingsReachTheLine_data();
    void settingsReachTheLine();
    void settingsChangeAnOpenLine();
    void invalidSettingsRefused_data();
    void invalidSettingsRefused();
    void portNumberFixedWhileOpen();
    void openRefusals_data();
    void openRefusals();
    void portAlreadyOpen();

    void outputBytes_data();
    void outputBytes();
    void outputReachesTheLineWithoutTheEventLoop();
    void nothingWrittenWhileClosed();
    void inputBytesUnchanged();
    void inputLengthAndDiscard();

    void pacedReplyIsOneRead_data();
    void pacedReplyIsOneRead();
    void streamIsReportedAsItComes();
    void leftoverInputReportedWhenMoreArrives();
    void sendEvents();

    void lastFrameSurvivesImmediateClose_data();
    void lastFrameSurvivesImmediateClose();
    void closeGivesAHeldLineItsTime_data();
    void closeGivesAHeldLineItsTime();
    void hangUpStopsListening_data();
    void hangUpStopsListening();
    void writeToAVanishedDeviceIsRefused();
    void stuckLineRefusesAndLetsGo();
    void lineHeldUpForAMomentRefusesNothing();

    void simulatorAnswerOptions_data();
    void simulatorAnswerOptions();

private:
    // The temporary configuration home lives for the whole run, so every link the tests create
    // stays under it.
    std::unique_ptr<TempConfigHome> home_;
};

void TestSerialControl::initTestCase()
{
    // Made before any test, so the link folder resolves inside the temporary home.
    home_ = std::make_unique<TempConfigHome>();
    QVERIFY(home_->isValid());
    // This guard keeps the tests from touching a real configuration: it stops the run if the link
    // folder lies outside the temporary home.
    QVERIFY(portmap::linkFolder().startsWith(home_->path()));
}

void TestSerialControl::cleanup()
{
    // Removes the link folder and everything in it, so a link made by one test or row cannot
    // change the outcome of the next. `openRefusals` recreates the folder with mkpath for this
    // reason.
    QDir(portmap::linkFolder()).removeRecursively();
}

void TestSerialControl::standingValuesAndTheirKeeping()
{
    SerialPortControl comm;
    // The defaults: port 1, "9600,N,8,1", input length 0, both thresholds 0, closed, and nothing
    // waiting.
    QCOMPARE(comm.portNumber(), std::int16_t(1));
    QCOMPARE(comm.settings(), QStringLiteral("9600,N,8,1"));
    QCOMPARE(comm.inputLength(), 0);
    QCOMPARE(comm.receiveThreshold(), 0);
    QCOMPARE(comm.sendThreshold(), 0);
    QCOMPARE(comm.isOpen(), false);
    QCOMPARE(comm.bytesWaiting(), 0);

    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    // Every property is accepted while closed. Each set returns 0, and the error codes elsewhere
    // are the nonzero returns.
    QCOMPARE(comm.setPortNumber(kPort), 0);
    QCOMPARE(comm.setSettings(QStringLiteral("19200,N,8,2")), 0);
    QCOMPARE(comm.setInputLength(5), 0);
    QCOMPARE(comm.setReceiveThreshold(1), 0);
    QCOMPARE(comm.setSendThreshold(1), 0);
    // Two rounds show that closing keeps every property and that a second open applies the same
    // settings to the line again.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(comm.setOpen(true), 0);
        QVERIFY(comm.isOpen());
        const ModemSim::LineSettings line = sim.lineSettings();
        QCOMPARE(line.baud, 19200);
        // Stop bits come back as a double, so the comparisons use 1.0 and 2.0.
        QCOMPARE(line.stopBits, 2.0);
        QCOMPARE(comm.setOpen(false), 0);
        QCOMPARE(comm.isOpen(), false);
        QCOMPARE(comm.portNumber(), std::int16_t(kPort));
        QCOMPARE(comm.settings(), QStringLiteral("19200,N,8,2"));
        QCOMPARE(comm.inputLength(), 5);
        QCOMPARE(comm.receiveThreshold(), 1);
        QCOMPARE(comm.sendThreshold(), 1);
    }
    QCOMPARE(comm.setOpen(false), 0); // closing a closed port
    // The line keeps what the tool set: the modem stays at that rate.
    QCOMPARE(sim.lineSettings().baud, 19200);
}

void TestSerialControl::settingsReachTheLine_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("baud");
    QTest::addColumn<char>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<double>("stopBits");
    // One 8N1 row per rate from 1200 to 38400.
    for (int rate : {1200, 2400, 4800, 9600, 19200, 38400})
        QTest::addRow("%d 8N1", rate) << QStringLiteral("%1,N,8,1").arg(rate) << rate << 'N' << 8 << 1.0;
    // A pseudo-terminal keeps rate and stop bits only (always 8 bits, no
    // parity), so these rows show the parts that can be seen.
    QTest::newRow("2 stop bits") << "4800,N,8,2" << 4800 << 'N' << 8 << 2.0;
    // The parts are trimmed and the parity letter is case-insensitive. The line still gets 38400
    // and 2 stop bits.
    QTest::newRow("lower case, spaces") << " 38400 , n , 8 , 2 " << 38400 << 'N' << 8 << 2.0;
}

void TestSerialControl::settingsReachTheLine()
{
    QFETCH(QString, settings);
    QFETCH(int, baud);
    QFETCH(char, parity);
    QFETCH(int, dataBits);
    QFETCH(double, stopBits);

    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    QCOMPARE(comm.setPortNumber(kPort), 0);
    QCOMPARE(comm.setSettings(settings), 0);
    // `settings()` returns the string exactly as given, spaces and lower case included, not a
    // normalised form.
    QCOMPARE(comm.settings(), settings);
    QCOMPARE(comm.setOpen(true), 0);

    const ModemSim::LineSettings line = sim.lineSettings();
    QCOMPARE(line.baud, baud);
    // Always 'N' and 8 on a pseudo-terminal, so every row asks for exactly these.
    QCOMPARE(line.parity, parity);
    QCOMPARE(line.dataBits, dataBits);
    QCOMPARE(line.stopBits, stopBits);

    // A frame after the open shows the line carries bytes with the applied settings.
    QCOMPARE(comm.write(QStringLiteral("SL@R?\r\n")), 0);
    QVERIFY(sim.waitForFrames(1, 2000));
    QCOMPARE(sim.received(), QByteArray("SL@R?\r\n"));
}

// A valid change on an open line reaches it at once. An invalid one is refused and leaves the
// line, the stored string and the open state alone.
void TestSerialControl::settingsChangeAnOpenLine()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setOpen(true), 0);
    QCOMPARE(sim.lineSettings().baud, 9600);

    QCOMPARE(comm.setSettings(QStringLiteral("38400,N,8,2")), 0);
    QCOMPARE(sim.lineSettings().baud, 38400);
    QCOMPARE(sim.lineSettings().stopBits, 2.0);

    // Refusals return the error code as an int. Success is 0.
    QCOMPARE(comm.setSettings(QStringLiteral("fast")), int(SerialPortControl::InvalidPropertyValue));
    QCOMPARE(comm.settings(), QStringLiteral("38400,N,8,2"));
    QCOMPARE(sim.lineSettings().baud, 38400);
    QVERIFY(comm.isOpen());
}

// Every row must be refused. The rows cover bad parts, wrong counts of parts and the wrong
// separator.
void TestSerialControl::invalidSettingsRefused_data()
{
    QTest::addColumn<QString>("settings");
    QTest::newRow("a word") << "fast";
    QTest::newRow("empty") << "";
    QTest::newRow("unknown parity") << "9600,X,8,1";
    QTest::newRow("parity two letters") << "9600,NN,8,1";
    QTest::newRow("9 data bits") << "9600,N,9,1";
    QTest::newRow("4 data bits") << "9600,N,4,1";
    QTest::newRow("3 stop bits") << "9600,N,8,3";
    QTest::newRow("0 stop bits") << "9600,N,8,0";
    QTest::newRow("rate 0") << "0,N,8,1";
    QTest::newRow("negative rate") << "-9600,N,8,1";
    QTest::newRow("rate not a number") << "96OO,N,8,1";
    QTest::newRow("rate with a fraction") << "9600.5,N,8,1";
    QTest::newRow("a part missing") << "9600,N,8";
    QTest::newRow("a part too many") << "9600,N,8,1,1";
    QTest::newRow("semicolons") << "9600;N;8;1";
}

void TestSerialControl::invalidSettingsRefused()
{
    QFETCH(QString, settings);
    SerialPortControl comm;
    // Starting from a value other than the default lets the check below tell "kept" apart from
    // "reset to the default".
    QCOMPARE(comm.setSettings(QStringLiteral("2400,N,8,2")), 0);
    QCOMPARE(comm.setSettings(settings), int(SerialPortControl::InvalidPropertyValue));
    QCOMPARE(comm.settings(), QStringLiteral("2400,N,8,2"));

    // The settings that stayed are the ones the port opens with.
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setOpen(true), 0);
    // A rate of 2400 shows that neither the refused string nor the default 9600 reached the line.
    QCOMPARE(sim.lineSettings().baud, 2400);
    QCOMPARE(sim.lineSettings().stopBits, 2.0);
}

void TestSerialControl::portNumberFixedWhileOpen()
{
    SerialPortControl comm;
    // Any int16 is stored while closed, including 0, negatives and both extremes. Whether a device
    // exists is decided only at open, as `openRefusals` shows for port 0.
    for (std::int16_t port : {std::int16_t(0), std::int16_t(-7), std::int16_t(32767),
                              std::int16_t(-32768), std::int16_t(kPort)}) {
        QCOMPARE(comm.setPortNumber(port), 0);
        QCOMPARE(comm.portNumber(), port);
    }
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    QCOMPARE(comm.setOpen(true), 0);
    // While open, a new port number is refused with `PortAlreadyOpen`, and both the number and the
    // open line stay as they were.
    QCOMPARE(comm.setPortNumber(3), int(SerialPortControl::PortAlreadyOpen));
    QCOMPARE(comm.portNumber(), std::int16_t(kPort));
    QVERIFY(comm.isOpen());
    comm.setOpen(false);
    // After the close the same number is accepted again.
    QCOMPARE(comm.setPortNumber(3), 0);
}

void TestSerialControl::openRefusals_data()
{
    QTest::addColumn<int>("port");
    // "gone" links to a path that is never created; "file" links to a regular file holding
    // "hello".
    QTest::addColumn<QString>("linkTo"); // "" no link; "gone" a link to nothing; "file"
    QTest::addColumn<int>("expected");
    const int noDevice = SerialPortControl::InvalidPortNumber;
    const int unusable = SerialPortControl::PortUnavailable;
    // Port 0 and negative ports are refused before any link is looked at, so a link for port 0
    // changes nothing.
    QTest::newRow("port 0") << 0 << "" << noDevice;
    QTest::newRow("port 0 even with a link") << 0 << "file" << noDevice;
    QTest::newRow("negative port") << -4 << "" << noDevice;
    QTest::newRow("no link, beyond the table") << 250 << "" << noDevice;
    // A link to a missing device gets the same code as no link at all. Only an existing target
    // that is not a port gets `PortUnavailable`.
    QTest::newRow("link whose device is gone") << 120 << "gone" << noDevice;
    QTest::newRow("link to a regular file") << 121 << "file" << unusable;
}

void TestSerialControl::openRefusals()
{
    QFETCH(int, port);
    QFETCH(QString, linkTo);
    QFETCH(int, expected);

    // The scratch folder holds the link targets and is removed when the test ends.
    QTemporaryDir scratch;
    // Needed because `cleanup` removed the link folder after the previous test.
    QDir().mkpath(portmap::linkFolder());
    if (linkTo == QLatin1String("gone")) {
        // The target "ttyUSB-unplugged" inside scratch is never created, so the link dangles.
        QVERIFY(QFile::link(scratch.filePath("ttyUSB-unplugged"), linkIn(port)));
    } else if (linkTo == QLatin1String("file")) {
        QFile f(scratch.filePath("not-a-port"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello");
        f.close();
        QVERIFY(QFile::link(f.fileName(), linkIn(port)));
    }

    SerialPortControl comm;
    QCOMPARE(comm.setPortNumber(std::int16_t(port)), 0);
    // Each refusal leaves the control closed, so a write afterwards reports `PortNotOpen` rather
    // than any device error.
    QCOMPARE(comm.setOpen(true), expected);
    QCOMPARE(comm.isOpen(), false);
    QCOMPARE(comm.write(QStringLiteral("X\r\n")), int(SerialPortControl::PortNotOpen));
}

void TestSerialControl::portAlreadyOpen()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl first;
    first.setPortNumber(kPort);
    QCOMPARE(first.setOpen(true), 0);
    // Opening an already open control and opening a device another control holds both return
    // `PortAlreadyOpen`.
    QCOMPARE(first.setOpen(true), int(SerialPortControl::PortAlreadyOpen));
    QVERIFY(first.isOpen());

    SerialPortControl second; // another program holding the same device
    second.setPortNumber(kPort);
    QCOMPARE(second.setOpen(true), int(SerialPortControl::PortAlreadyOpen));
    QCOMPARE(second.isOpen(), false);

    // The refusals left the first one working...
    QCOMPARE(first.write(QStringLiteral("A\r\n")), 0);
    // `waitForBytes` counts every byte received so far: 3 is "A\r\n", and 6 below is both frames.
    QVERIFY(sim.waitForBytes(3, 2000));
    // ...and closing it frees the device.
    QCOMPARE(first.setOpen(false), 0);
    QCOMPARE(second.setOpen(true), 0);
    QCOMPARE(second.write(QStringLiteral("B\r\n")), 0);
    QVERIFY(sim.waitForBytes(6, 2000));
    QCOMPARE(sim.received(), QByteArray("A\r\nB\r\n"));
}

// Text goes out as Latin-1. Each character above U+00FF becomes one '?', whatever its UTF-8
// length.
void TestSerialControl::outputBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The hex is the ASCII of "SL@R?\r\n", written out byte for byte.
    QTest::newRow("command") << "SL@R?\r\n" << QByteArray::fromHex("534C40523F0D0A");
    QTest::newRow("e acute is one byte") << QString::fromUtf8("r\u00e9\r\n") << QByteArray("r\xe9\r\n");
    QTest::newRow("euro sign becomes ?") << QString::fromUtf8("\u20ac5\r\n") << QByteArray("?5\r\n");
    // The two characters take six UTF-8 bytes but give exactly two '?' bytes.
    QTest::newRow("each wide character one ?") << QString::fromUtf8("\u4e2d\u6587\r\n") << QByteArray("??\r\n");
    QTest::newRow("every Latin-1 character") << allLatin1() << allBytes();
}

void TestSerialControl::outputBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setOpen(true), 0);
    QCOMPARE(comm.write(text), 0);
    // After the expected count arrives, 20 ms more let any extra byte show up, so the exact
    // comparison would also catch a trailing byte.
    QVERIFY(sim.waitForBytes(int(bytes.size()), 2000));
    testwait::runFor(20); // nothing extra follows
    QCOMPARE(sim.received(), bytes);
}

void TestSerialControl::outputReachesTheLineWithoutTheEventLoop()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setOpen(true), 0);
    QCOMPARE(comm.write(QStringLiteral("SL@R?\r\n")), 0);
    QCOMPARE(comm.write(QStringLiteral("SL++O\r\n")), 0);
    // A handler that waits without dispatching events: the frames must be out anyway.
    const auto deadline = Clock::now() + seconds(2);
    // This thread sleeps and processes no events. Only output the control wrote from inside
    // `write` itself can end this loop.
    while (sim.frames().size() < 2 && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(1));
    QCOMPARE(sim.received(), QByteArray("SL@R?\r\nSL++O\r\n"));
}

void TestSerialControl::nothingWrittenWhileClosed()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    // A send threshold of 1 would produce send events if any write went out. The spy below must
    // therefore stay at 0.
    comm.setSendThreshold(1);
    QSignalSpy events(&comm, &SerialPortControl::lineEvent);
    QCOMPARE(comm.write(QStringLiteral("SL@R?\r\n")), int(SerialPortControl::PortNotOpen));
    QCOMPARE(comm.setOpen(true), 0);
    QCOMPARE(comm.setOpen(false), 0);
    QCOMPARE(comm.write(QStringLiteral("SL@R?\r\n")), int(SerialPortControl::PortNotOpen));
    // While closed, `takeInput` gives a null string and `bytesWaiting` gives 0, while
    // `discardInput` and `write` are refused.
    QCOMPARE(comm.takeInput(), QString());
    QCOMPARE(comm.bytesWaiting(), 0);
    QCOMPARE(comm.discardInput(), int(SerialPortControl::PortNotOpen));
    // 100 ms of event loop lets any queued event or late write show itself before the checks.
    testwait::runFor(100);
    QCOMPARE(sim.received(), QByteArray());
    QCOMPARE(events.count(), 0);
}

void TestSerialControl::inputBytesUnchanged()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setOpen(true), 0);
    // The explicit length 4 is needed because the literal contains NUL bytes. With the 256 bytes
    // after it, 260 bytes go out.
    sim.send(QByteArray("\0\xff\0\xff", 4) + allBytes());
    // `runUntil` turns the event loop until the condition holds or the time in ms runs out, and
    // returns which happened.
    QVERIFY(testwait::runUntil([&] { return comm.bytesWaiting() >= 260; }, 2000));
    const QString in = comm.takeInput();
    QCOMPARE(in.size(), 260);
    const QChar edges[] = {QChar(0), QChar(0xff), QChar(0), QChar(0xff)};
    // Each byte becomes the QChar of the same value, NUL and 0xFF included, with no decoding.
    QCOMPARE(in.left(4), QString(edges, 4));
    QCOMPARE(in.mid(4), allLatin1());
    QCOMPARE(comm.bytesWaiting(), 0);
}

void TestSerialControl::inputLengthAndDiscard()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    // A negative input length is refused. The length 4 set next limits each take to 4 characters.
    QCOMPARE(comm.setInputLength(-1), int(SerialPortControl::InvalidPropertyValue));
    QCOMPARE(comm.setInputLength(4), 0);
    QCOMPARE(comm.setOpen(true), 0);
    sim.send("ABCDEFGHI");
    QVERIFY(testwait::runUntil([&] { return comm.bytesWaiting() == 9; }, 2000));
    // 9 bytes wait. A take of 4 gives "ABCD" and leaves 5, which the discard then empties.
    QCOMPARE(comm.takeInput(), QStringLiteral("ABCD"));
    QCOMPARE(comm.bytesWaiting(), 5);
    QCOMPARE(comm.discardInput(), 0);
    QCOMPARE(comm.bytesWaiting(), 0);
    QCOMPARE(comm.takeInput(), QString());
    sim.send("Z");
    QVERIFY(testwait::runUntil([&] { return comm.bytesWaiting() == 1; }, 2000));
    // The extra 20 ms would let discarded bytes reappear, if they did, before the take.
    testwait::runFor(20);
    QCOMPARE(comm.takeInput(), QStringLiteral("Z")); // what was discarded stays gone
}

void TestSerialControl::pacedReplyIsOneRead_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("1200") << 1200;
    QTest::newRow("9600") << 9600;
    QTest::newRow("19200") << 19200;
    QTest::newRow("38400") << 38400;
}

void TestSerialControl::pacedReplyIsOneRead()
{
    QFETCH(int, rate);
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    ModemSim::Options paced;
    // 500 µs between bytes, which should stay inside the quiet time the pacing allows, so the
    // whole reply should be reported as one read.
    paced.gapMicros = 500; // a UART hands the reply over a byte at a time
    sim.answer("SL@R?", "SL@R=12\r\n", paced);

    SerialPortControl comm;
    comm.setPortNumber(kPort);
    comm.setSettings(QStringLiteral("%1,N,8,1").arg(rate));
    // A receive threshold of 1 turns on receive events. At 0 the log would see none.
    comm.setReceiveThreshold(1);
    QCOMPARE(comm.setOpen(true), 0);
    ReceiveLog log(comm);

    QCOMPARE(comm.write(QStringLiteral("SL@R?\r\n")), 0);
    QVERIFY(testwait::runUntil([&] { return !log.reads.isEmpty(); }, 3000));
    QCOMPARE(comm.lastEvent(), int(SerialPortControl::ReceiveEvent));
    // Waits past the pacing's latest report time for this rate plus 100 ms, so a second read for
    // the same reply would have arrived by now.
    testwait::runFor(pacing::latestMs(rate) + 100);
    QVERIFY(testwait::runUntil([&] { return log.joined().size() >= 9; }, 3000));
    QCOMPARE(log.joined(), QStringLiteral("SL@R=12\r\n"));
    // One read is owed for the reply as it really went on the line: on a busy
    // machine the simulator itself can leave a gap past the quiet time, and
    // then a second read is right (bench_receive_pacing shows the pacing).
    const bool keptPace = sim.widestGap() < milliseconds(pacing::quietMs(rate))
                          && sim.longestSpan() < milliseconds(pacing::latestMs(rate));
    if (!keptPace)
        QSKIP(qPrintable(QStringLiteral("the simulator was held up (gap %1 us, reply %2 us): one read not owed")
                             .arg(duration_cast<microseconds>(sim.widestGap()).count())
                             .arg(duration_cast<microseconds>(sim.longestSpan()).count())));
    // Exactly one read, holding the whole reply.
    QCOMPARE(log.reads, QStringList{QStringLiteral("SL@R=12\r\n")});
}

void TestSerialControl::streamIsReportedAsItComes()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    comm.setReceiveThreshold(1);
    QCOMPARE(comm.setOpen(true), 0);
    ReceiveLog log(comm);

    QByteArray stream;
    // The letters A to Z repeat (index modulo 26), so a lost, doubled or moved byte shows in the
    // comparison.
    for (int i = 0; i < 2000; ++i)
        stream.append(char('A' + i % 26));
    const auto start = Clock::now();
    sim.sendPaced(stream, 500); // about one second without a pause
    QVERIFY(testwait::runUntil([&] { return log.joined().size() >= stream.size(); }, 10000));
    // Used only for the failure message, to put the first report against the whole stream.
    const auto end = sim.lastSentAt();

    QCOMPARE(log.joined(), QString::fromLatin1(stream)); // nothing lost, doubled or altered
    // Measured from just before `sendPaced`. A control that waited for the stream to end would
    // report after about a second, well past 250 ms.
    const auto firstReport = duration_cast<milliseconds>(log.times.first() - start).count();
    const auto streamLength = duration_cast<milliseconds>(end - start).count();
    QVERIFY2(firstReport < 250, qPrintable(QStringLiteral("first report after %1 ms of a %2 ms stream")
                                               .arg(firstReport).arg(streamLength)));
    // At least 10 reads over about a second shows the stream is reported in parts as it arrives,
    // not in one piece at the end.
    QVERIFY2(log.reads.size() >= 10, qPrintable(QStringLiteral("%1 reads").arg(log.reads.size())));
}

void TestSerialControl::leftoverInputReportedWhenMoreArrives()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    comm.setReceiveThreshold(1);
    comm.setInputLength(4); // each event takes only part of what waits
    QCOMPARE(comm.setOpen(true), 0);
    ReceiveLog log(comm);

    sim.send("ABCDEFGHI");
    QVERIFY(testwait::runUntil([&] { return log.reads.size() == 1; }, 2000));
    testwait::runFor(150);
    // With 5 bytes left over, 150 ms pass without a second event: leftover input alone does not
    // fire again.
    QCOMPARE(log.reads, QStringList{"ABCD"}); // no event over and over for the same bytes
    QCOMPARE(comm.bytesWaiting(), 5);

    sim.send("J");
    QVERIFY(testwait::runUntil([&] { return log.reads.size() == 2; }, 2000));
    // The new byte fires the next event, which takes the oldest 4 ("EFGH"). "I" and "J" are left,
    // 2 bytes.
    QCOMPARE(log.reads.last(), QStringLiteral("EFGH"));
    QCOMPARE(comm.bytesWaiting(), 2);
}

void TestSerialControl::sendEvents()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setOpen(true), 0);
    ReceiveLog log(comm);

    QCOMPARE(comm.write(QStringLiteral("A\r\n")), 0);
    testwait::runFor(50);
    QCOMPARE(log.sendEvents, 0); // the send threshold starts at 0: no send events

    QCOMPARE(comm.setSendThreshold(1), 0);
    QCOMPARE(comm.write(QStringLiteral("B\r\n")), 0);
    // Checked as soon as `write` returns, before the event loop turns: the send event only comes
    // later, from the loop.
    QCOMPARE(log.sendEvents, 0); // never from inside the write
    QVERIFY(testwait::runUntil([&] { return log.sendEvents == 1; }, 1000));
    QCOMPARE(comm.lastEvent(), int(SerialPortControl::SendEvent));
    // One send event per write: the second write gives the second event, and 50 ms more show no
    // third.
    QCOMPARE(comm.write(QStringLiteral("C\r\n")), 0);
    QVERIFY(testwait::runUntil([&] { return log.sendEvents == 2; }, 1000));
    testwait::runFor(50);
    QCOMPARE(log.sendEvents, 2);
    // No receive event came, because the modem does not answer these frames.
    QVERIFY(log.reads.isEmpty());
}

void TestSerialControl::lastFrameSurvivesImmediateClose_data()
{
    QTest::addColumn<bool>("readerPaused");
    QTest::newRow("modem reading") << false;
    // What the system has taken is not lost by closing before it is read.
    QTest::newRow("modem reads only after the close") << true;
}

void TestSerialControl::lastFrameSurvivesImmediateClose()
{
    QFETCH(bool, readerPaused);
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setOpen(true), 0);
    // When paused, the bytes stay in the terminal until after the close, so that row checks that
    // closing does not throw away what the system already took.
    sim.pauseReading(readerPaused);

    QByteArray expected;
    for (int i = 0; i < 40; ++i) {
        // The return values are not checked here. The exact comparison at the end covers every
        // frame.
        comm.write(QStringLiteral("SL@R?\r\n"));
        expected += "SL@R?\r\n";
    }
    // 3000 'x' plus CR LF, 3002 bytes. With 40 frames of 7 bytes, 3282 bytes in all.
    const QString longFrame = QString(3000, QLatin1Char('x')) + QStringLiteral("\r\n");
    QCOMPARE(comm.write(longFrame), 0);
    expected += longFrame.toLatin1();
    QCOMPARE(comm.setOpen(false), 0);
    sim.pauseReading(false);

    QVERIFY(sim.waitForBytes(int(expected.size()), 3000));
    QCOMPARE(sim.received(), expected);
    // 40 short frames and the long one: 41.
    QCOMPARE(sim.frames().size(), 41);
}

// A pseudo-terminal never reports held output, so the system's answer is
// replaced; the bytes themselves really wait in the terminal while the modem
// does not read. Its far end takes in 4 KB, and what is discarded of the rest
// never arrives.
void TestSerialControl::closeGivesAHeldLineItsTime_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("queued");
    QTest::addColumn<bool>("transmitting");
    QTest::addColumn<int>("drainsAfterMs"); // -1: never
    QTest::addColumn<int>("closeMs");       // how long the close takes
    QTest::addColumn<bool>("discarded");
    // The rows "held for ever" expect a discard. 960 bytes at 38400 with 10 bits a byte take 250
    // ms, hence 500. 10 bytes at 9600 take about 10 ms, yet the row expects the close to take at
    // least 100 ms.
    QTest::newRow("held for ever, a few bytes: 100 ms") << 9600 << 10 << true << -1 << 100 << true;
    QTest::newRow("held for ever: twice its line time") << 38400 << 960 << false << -1 << 500 << true;
    // When the line drains after 30 ms the close ends at about that time, and nothing is lost
    // whether bytes are queued or only the transmitter is busy.
    QTest::newRow("drains in 30 ms") << 9600 << 500 << true << 30 << 30 << false;
    QTest::newRow("last byte leaving for 30 ms") << 9600 << 0 << true << 30 << 30 << false;
    // A transmitter busy for ever with an empty queue expects the close to take at least 100 ms,
    // yet every byte still arrives.
    QTest::newRow("last byte never leaves") << 9600 << 0 << true << -1 << 100 << false;
}

void TestSerialControl::closeGivesAHeldLineItsTime()
{
    QFETCH(int, rate);
    QFETCH(int, queued);
    QFETCH(bool, transmitting);
    QFETCH(int, drainsAfterMs);
    QFETCH(int, closeMs);
    QFETCH(bool, discarded);

    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setSettings(QStringLiteral("%1,N,8,1").arg(rate)), 0);
    QCOMPARE(comm.setOpen(true), 0);
    sim.pauseReading(true);
    QByteArray sent;
    // 8000 bytes are more than the 4 KB the far end takes in, so part of them still waits when the
    // close starts.
    for (int i = 0; i < 8000; ++i)
        sent.append(char('A' + i % 26));
    QCOMPARE(comm.write(QString::fromLatin1(sent)), 0);

    Clock::duration closing{};
    Clock::duration heldUp{};
    {
        HeldLine line(queued, transmitting, drainsAfterMs);
        const auto start = Clock::now();
        QCOMPARE(comm.setOpen(false), 0);
        const auto end = Clock::now();
        closing = end - start;
        // The longest silence, used below to tell a slow close from a process the machine did not
        // run.
        heldUp = line.longestSilenceUntil(end);
    }
    QVERIFY(!comm.isOpen());

    sim.pauseReading(false);
    if (discarded) {
        // Discarded rows: the full 8000 must not arrive within 300 ms, and what did arrive must be
        // a leading part of what was sent.
        QVERIFY(!sim.waitForBytes(int(sent.size()), 300));
        QVERIFY(sim.received().size() < sent.size());
        QVERIFY(sent.startsWith(sim.received()));
    } else {
        QVERIFY(sim.waitForBytes(int(sent.size()), 3000));
        QCOMPARE(sim.received(), sent);
    }

    // Clears the simulator's record, then reopens, so the 4 bytes checked next are the only ones
    // counted.
    sim.clear();
    QCOMPARE(comm.setOpen(true), 0);
    QCOMPARE(comm.write(QStringLiteral("AT\r\n")), 0);
    QVERIFY(sim.waitForBytes(4, 2000));
    QCOMPARE(sim.received(), QByteArray("AT\r\n"));

    const auto closedMs = duration_cast<milliseconds>(closing).count();
    const auto heldUpMs = duration_cast<milliseconds>(heldUp).count();
    qInfo("closed in %lld ms", qlonglong(closedMs));
    // The lower bound always holds. The upper bound, with 50 ms slack, is skipped only when the
    // close ran over and the process went at least 20 ms without asking.
    QVERIFY2(closing >= milliseconds(closeMs), qPrintable(QStringLiteral("%1 ms").arg(closedMs)));
    if (closing >= milliseconds(closeMs + 50) && heldUp >= milliseconds(20))
        QSKIP(qPrintable(QStringLiteral("the machine held this process up for %1 ms during the "
                                        "close, which took %2 ms: its upper bound says nothing")
                             .arg(heldUpMs).arg(closedMs)));
    QVERIFY2(closing < milliseconds(closeMs + 50), qPrintable(QStringLiteral("%1 ms").arg(closedMs)));
}

void TestSerialControl::hangUpStopsListening_data()
{
    QTest::addColumn<bool>("streaming");
    QTest::newRow("idle") << false;
    QTest::newRow("in the middle of a stream") << true;
}

void TestSerialControl::hangUpStopsListening()
{
    QFETCH(bool, streaming);
    // Held by pointer so the test can replace the simulator with a new one on the same port later.
    auto sim = std::make_unique<ModemSim>(kPort);
    QVERIFY(sim->isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    comm.setReceiveThreshold(1);
    QCOMPARE(comm.setOpen(true), 0);
    QSignalSpy hungUp(&comm, &SerialPortControl::hungUp);
    ReceiveLog log(comm);
    if (streaming) {
        sim->sendPaced(QByteArray(20000, 'x'), 500);
        // 20000 bytes at 500 µs take about ten seconds, so after two reads the hang-up lands
        // mid-stream.
        QVERIFY(testwait::runUntil([&] { return log.reads.size() >= 2; }, 2000));
    } else {
        testwait::runFor(20);
    }

    // CPU time of the process across one second of event loop after the hang-up.
    const double before = testwait::processCpuMs();
    sim->hangUp();
    testwait::runFor(1000);
    const double used = testwait::processCpuMs() - before;
    qInfo("processor time in the second after the hang-up: %.1f ms", used);
    // A notifier left spinning on the dead device takes the whole second; a
    // quarter of it leaves room for a busy machine or a sanitizer build.
    QVERIFY2(used < 250, qPrintable(QStringLiteral("%1 ms").arg(used)));
    // One hang-up signal, and the port closed by itself.
    QCOMPARE(hungUp.count(), 1);
    QCOMPARE(comm.isOpen(), false);
    QCOMPARE(comm.write(QStringLiteral("X\r\n")), int(SerialPortControl::PortNotOpen));
    // With the device gone, a reopen gets the same code as a port with no device.
    QCOMPARE(comm.setOpen(true), int(SerialPortControl::InvalidPortNumber));

    // The modem comes back: the same control opens it again.
    sim = std::make_unique<ModemSim>(kPort);
    QVERIFY(sim->isValid());
    QCOMPARE(comm.setOpen(true), 0);
    QCOMPARE(comm.write(QStringLiteral("SL@R?\r\n")), 0);
    QVERIFY(sim->waitForFrames(1, 2000));
    // The new open does not repeat the hang-up signal.
    QCOMPARE(hungUp.count(), 1);
}

// "Set factory defaults" sends two frames; the adapter is pulled between them.
void TestSerialControl::writeToAVanishedDeviceIsRefused()
{
    auto sim = std::make_unique<ModemSim>(kPort);
    QVERIFY(sim->isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    comm.setReceiveThreshold(1);
    comm.setSendThreshold(1);
    QCOMPARE(comm.setOpen(true), 0);
    ReceiveLog log(comm);
    QSignalSpy hungUp(&comm, &SerialPortControl::hungUp);
    QCOMPARE(comm.write(QStringLiteral("SL@F\r\n")), 0);
    QVERIFY(sim->waitForFrames(1, 2000));
    // Waiting for the first frame's send event lets the count below show that the refused frame
    // gave none.
    QVERIFY(testwait::runUntil([&] { return log.sendEvents == 1; }, 1000));

    sim->hangUp(); // no turn of the event loop between the two frames
    // The write right after the hang-up fails with `WriteFailed` and closes the port. The next one
    // only sees a closed port.
    QCOMPARE(comm.write(QStringLiteral("SL&F\r\n")), int(SerialPortControl::WriteFailed));
    QCOMPARE(comm.isOpen(), false);
    QCOMPARE(comm.write(QStringLiteral("SL@R?\r\n")), int(SerialPortControl::PortNotOpen));
    QCOMPARE(hungUp.count(), 0); // never from inside the write
    // The signal comes afterwards from the event loop, and only once.
    QVERIFY(testwait::runUntil([&] { return hungUp.count() == 1; }, 1000));
    testwait::runFor(100);
    QCOMPARE(hungUp.count(), 1);
    QCOMPARE(log.sendEvents, 1); // the refused frame was not sent
    // Only the first frame reached the modem.
    QCOMPARE(sim->received(), QByteArray("SL@F\r\n"));

    sim = std::make_unique<ModemSim>(kPort);
    QVERIFY(sim->isValid());
    QCOMPARE(comm.setOpen(true), 0);
    QCOMPARE(comm.write(QStringLiteral("SL@R?\r\n")), 0);
    QVERIFY(sim->waitForFrames(1, 2000));
    QCOMPARE(hungUp.count(), 1);
}

// The modem stops reading (as a line held by flow control): once the terminal
// is full a write can only time out. It is refused within its bound, the port
// closes as on a hang-up, and nothing afterwards waits for the stuck bytes.
void TestSerialControl::stuckLineRefusesAndLetsGo()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    QCOMPARE(comm.setOpen(true), 0);
    QSignalSpy hungUp(&comm, &SerialPortControl::hungUp);
    // With reading paused, the terminal fills and a write can no longer finish.
    sim.pauseReading(true);

    const QString frame = QStringLiteral("SL@R?\r\n");
    const auto start = Clock::now();
    int written = 0;
    int result = 0;
    qint64 refusalMs = 0;
    // A terminal holds some kilobytes; the time limit keeps a control that
    // never refuses from running for ever.
    while (Clock::now() - start < seconds(20)) {
        const auto before = Clock::now();
        result = comm.write(frame);
        refusalMs = duration_cast<milliseconds>(Clock::now() - before).count();
        if (result != 0)
            break;
        // The frame is ASCII, so its 7 characters are 7 bytes.
        written += int(frame.size());
    }
    qInfo("refused after %d bytes, the refused write took %lld ms", written, refusalMs);
    QCOMPARE(result, int(SerialPortControl::WriteFailed));
    // At least 1000 bytes must be accepted before the refusal, so a control that refuses early
    // does not pass.
    QVERIFY(written >= 1000);
    QVERIFY2(refusalMs < 2000, qPrintable(QStringLiteral("%1 ms").arg(refusalMs)));
    QCOMPARE(comm.isOpen(), false);

    const auto closing = Clock::now();
    // Closing the already closed control returns 0 and must not wait for the stuck bytes.
    QCOMPARE(comm.setOpen(false), 0);
    const auto closeMs = duration_cast<milliseconds>(Clock::now() - closing).count();
    QVERIFY2(closeMs < 1000, qPrintable(QStringLiteral("%1 ms").arg(closeMs)));
    // The refusal produced exactly one hang-up signal.
    QCOMPARE(hungUp.count(), 1);

    // The line works again once the modem reads, with the same control.
    sim.pauseReading(false);
    QCOMPARE(comm.setOpen(true), 0);
    QCOMPARE(comm.write(QStringLiteral("AT\r\n")), 0);
    // Bytes stuck before the refusal may arrive first, so only the end of what arrived is checked.
    QVERIFY(testwait::runUntil([&] { return sim.received().endsWith("AT\r\n"); }, 3000));
    testwait::runFor(100);
    QCOMPARE(hungUp.count(), 1);
}

// The modem stops reading until the terminal is full and a write has to
// wait for room, then reads again well within the write's bound: a full
// buffer is no failure and no hang-up. Single bytes fill the terminal to the
// last byte, so a write does find it full.
void TestSerialControl::lineHeldUpForAMomentRefusesNothing()
{
    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    SerialPortControl comm;
    comm.setPortNumber(kPort);
    comm.setSettings(QStringLiteral("50,N,8,1")); // a byte may wait 400 ms for room
    QCOMPARE(comm.setOpen(true), 0);
    QSignalSpy hungUp(&comm, &SerialPortControl::hungUp);
    sim.pauseReading(true);

    std::atomic<int> written{0};
    std::atomic<bool> finished{false};
    // Watches the count of written bytes. No progress for 50 ms means a write is waiting for room,
    // so the thread resumes the modem once and exits.
    std::thread resumer([&] {
        int seen = -1;
        auto since = Clock::now();
        // `finished` lets the thread exit if the writing loop ends before it ever resumes the
        // modem.
        while (!finished) {
            const int now = written;
            if (now != seen) {
                seen = now;
                since = Clock::now();
            } else if (Clock::now() - since > milliseconds(50)) {
                sim.pauseReading(false); // the writer has been waiting for room
                return;
            }
            std::this_thread::sleep_for(milliseconds(1));
        }
    });
    const int total = 60000; // well beyond what the terminal holds
    int result = 0;
    Clock::duration longest{};
    // Stops at the first refusal. Any nonzero result then fails the check below.
    while (written < total && result == 0) {
        const auto before = Clock::now();
        result = comm.write(QStringLiteral("x"));
        longest = std::max(longest, Clock::now() - before);
        if (result == 0)
            ++written;
    }
    finished = true;
    // Joined before the checks, so only this thread touches the simulator from here on.
    resumer.join();
    qInfo("the longest write waited %lld ms for room",
          qint64(duration_cast<milliseconds>(longest).count()));
    QCOMPARE(result, 0);
    // Resumes again in case the watcher finished without doing so.
    sim.pauseReading(false);
    QVERIFY(sim.waitForBytes(total, 5000));
    QCOMPARE(sim.received(), QByteArray(total, 'x'));
    QVERIFY(comm.isOpen());
    testwait::runFor(50);
    QCOMPARE(hungUp.count(), 0);
}

void TestSerialControl::simulatorAnswerOptions_data()
{
    // The "pieces" column gives piece lengths. {4} gives "SL@R" and the rest "=12\r\n"; {2, 3}
    // gives "SL", "@R=" and the rest "12\r\n".
    QTest::addColumn<bool>("shared"); // given as the shared options, not the answer's own
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QList<int>>("pieces");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("reads");
    const QString reply = QStringLiteral("SL@R=12\r\n");
    QTest::newRow("at once") << false << 0 << QList<int>{} << false << QStringList{reply};
    QTest::newRow("two pieces") << false << 0 << QList<int>{4} << false
                                << QStringList{"SL@R", "=12\r\n"};
    QTest::newRow("three pieces") << false << 0 << QList<int>{2, 3} << false
                                  << QStringList{"SL", "@R=", "12\r\n"};
    QTest::newRow("delayed") << false << 150 << QList<int>{} << false << QStringList{reply};
    QTest::newRow("silent") << false << 0 << QList<int>{} << true << QStringList{};
    QTest::newRow("shared pieces") << true << 0 << QList<int>{4} << false
                                   << QStringList{"SL@R", "=12\r\n"};
    QTest::newRow("shared silence") << true << 0 << QList<int>{} << true << QStringList{};
}

void TestSerialControl::simulatorAnswerOptions()
{
    QFETCH(bool, shared);
    QFETCH(int, delayMs);
    QFETCH(QList<int>, pieces);
    QFETCH(bool, silent);
    QFETCH(QStringList, reads);

    ModemSim sim(kPort);
    QVERIFY(sim.isValid());
    ModemSim::Options options;
    options.delayMs = delayMs;
    options.pieces = pieces;
    // 80 ms between pieces, so each piece arrives after a quiet time and is its own read.
    options.pieceGapMicros = 80000; // far beyond the quiet time: each piece is a read
    options.silent = silent;
    if (shared) {
        sim.setAnswerOptions(options);
        sim.answer("SL@R?", "SL@R=12\r\n");
    } else {
        // The shared options say silent, so a reply in these rows shows that the answer's own
        // options take precedence.
        sim.setAnswerOptions(ModemSim::Options{.silent = true}); // the answer's own win
        sim.answer("SL@R?", "SL@R=12\r\n", options);
    }

    SerialPortControl comm;
    comm.setPortNumber(kPort);
    comm.setReceiveThreshold(1);
    QCOMPARE(comm.setOpen(true), 0);
    ReceiveLog log(comm);
    const auto sent = Clock::now();
    comm.write(QStringLiteral("SL@R?\r\n"));
    QVERIFY(sim.waitForFrames(1, 2000));
    // Waits until the simulator has finished its reply, or its silence, before the reads are
    // judged.
    QVERIFY(sim.waitForSent(3000));
    // 150 ms more let the last piece be reported.
    testwait::runFor(150);
    QCOMPARE(log.reads, reads);
    if (!reads.isEmpty())
        QVERIFY(log.times.first() - sent >= milliseconds(delayMs));

    // A command not in the table gets nothing.
    log.reads.clear();
    comm.write(QStringLiteral("AT\r\n"));
    QVERIFY(sim.waitForFrames(2, 2000));
    testwait::runFor(100);
    QCOMPARE(log.reads, QStringList{});
    // The second frame was still received, so the lack of reads means no answer was sent, not that
    // the frame was lost.
    QCOMPARE(sim.frames().at(1).bytes, QByteArray("AT\r\n"));
}

// Runs the tests under a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSerialControl)
#include "test_serial_control.moc"
