// The signal-strength meter in the window, against the modem simulator: its
// switch, the polling cycle as the modem sees it, and the bar a reply leaves.

#include "app/main_window.h"
#include "meter/signal_segment.h"
#include "link/response_pane.h"
#include "meter/signal_meter.h"
#include "sim/modem_sim.h"
#include "support/event_wait.h"
#include "support/window_fixture.h"
#include "support/line_record.h"
#include "support/message_box_answerer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <string_view>

using namespace std::chrono;

namespace {

// The two switch captions; a click acts only on a caption exactly equal to one of these (see
// otherCaptionDoesNothing).
const QString kShow = QStringLiteral("Show RSSI graph");
const QString kHide = QStringLiteral("Hide RSSI graph");

// The bar as the technician sees it, segment by segment.
QString bar(WindowProbe& window)
{
    // Each part records whether a segment is shown and its fill colour, so a hidden segment's
    // leftover colour is compared too.
    QStringList parts;
    const std::string_view segments[] = {id::Segment1, id::Segment2, id::Segment3};
    for (int i = 0; i < 3; ++i) {
        const SignalSegment* s = window.segment(segments[i]);
        parts << QStringLiteral("Segment%1 %2 %3")
                     .arg(QString::number(i + 1), s->isVisible() ? "shown" : "hidden", s->fill().name());
    }
    return parts.join(QStringLiteral(", "));
}

// A hidden segment keeps the fill it last had, which is why kTwoYellow still lists Segment3 as
// green.
const QString kThreeGreen = "Segment1 shown #00ff00, Segment2 shown #00ff00, Segment3 shown #00ff00";
const QString kTwoYellow = "Segment1 shown #ffff00, Segment2 shown #ffff00, Segment3 hidden #00ff00";
const QString kOneRed = "Segment1 shown #ff0000, Segment2 hidden #ffff00, Segment3 hidden #00ff00";
// The look before any reading: all hidden, each segment in its own colour.
const QString kNoBar = "Segment1 hidden #ff0000, Segment2 hidden #ffff00, Segment3 hidden #00ff00"; // as built

QByteArrayList framesOf(const ModemSim& sim)
{
    // Keeps only the bytes of each captured frame; the arrival time in first is read directly
    // where timing matters.
    QByteArrayList out;
    for (const ModemSim::Frame& f : sim.frames())
        out << f.bytes;
    return out;
}

QByteArrayList framesFor(std::initializer_list<const char*> commands)
{
    QByteArrayList out;
    // Each command ends in CRLF, the framing the modem sees on the line.
    for (const char* c : commands)
        out << QByteArray(c) + "\r\n";
    return out;
}

// What one tick puts on the line, by the tick count it leaves behind.
QByteArrayList tickFrames(int tickCountAfter)
{
    // Every tick polls with SL@R?; counts run 1 to 5 and then 0, and the tick leaving 3 also sends
    // SL++O while the one leaving 0 also sends SL+++.
    if (tickCountAfter == 3)
        return framesFor({"SL@R?", "SL++O"});
    if (tickCountAfter == 0)
        return framesFor({"SL@R?", "SL+++"});
    return framesFor({"SL@R?"});
}

QString withoutBreaks(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// The modem sends `bytes`; true once all of them are in the pane (the pane
// puts a line break after each read, so those are left out of the match).
bool deliver(ModemSim& sim, WindowProbe& window, const QByteArray& bytes)
{
    // Both the old pane text and the sent bytes are compared without breaks, since the pane adds
    // its own CRLF after each read.
    const QString before = withoutBreaks(window.pane()->text());
    const QString sent = withoutBreaks(QString::fromLatin1(bytes));
    sim.send(bytes);
    return testwait::runUntil(
        [&] {
            const QString now = withoutBreaks(window.pane()->text());
            // Requiring growth as well as a matching end stops an identical earlier reply from
            // counting: after "-80 dBm" the pane must grow by at least 7 more characters.
            return now.size() >= before.size() + sent.size() && now.endsWith(sent);
        },
        2000);
}

// A real mouse click, so the button's own click handling runs rather than a direct call.
void clickMeter(WindowProbe& window) { QTest::mouseClick(window.button(id::SignalToggle), Qt::LeftButton); }

using OpenConsole = OpenedWindow;

// The port open, "More settings..." ticked, the meter switched on with the mouse.
struct RunningMeter : OpenConsole {
    bool running = false;
    RunningMeter()
    {
        // If the port did not open, running stays false and each test's QVERIFY(m.running) fails
        // there.
        if (!opened)
            return;
        clickMoreSettings(*window);
        clickMeter(*window);
        // Running means both that the timer is active and that the caption switched to the hide
        // text.
        running = window->meter().timer().isActive() && window->button(id::SignalToggle)->text() == kHide;
    }
};

// Counts the timer's own ticks: a cycle driven by hand is only what the test
// says it is while the real timer has not joined in.
struct RealTicks {
    int count = 0;
    QMetaObject::Connection connection;
    explicit RealTicks(WindowProbe& window)
    {
        // The lambda captures this, so the destructor disconnects it before the counter goes away.
        connection = QObject::connect(&window.meter().timer(), &QTimer::timeout, [this] { ++count; });
    }
    ~RealTicks() { QObject::disconnect(connection); }
};

// The cycle is driven by hand from here on: the running timer would join in
// as soon as a second has passed, which a busy machine reaches mid-test.
void holdTheTimer(WindowProbe& window) { window.meter().timer().stop(); }

} // namespace

class TestMeter : public QObject {
    Q_OBJECT
private slots:
    void levelInTheWindow_data();
    void levelInTheWindow();
    void meterOffLeavesTheBar_data();
    void meterOffLeavesTheBar();
    void switchOn();
    void cycleDrivenTickByTick();
    void cycleContinuesAcrossASwitchOff();
    void otherCaptionDoesNothing_data();
    void otherCaptionDoesNothing();
    void closePortWhileRunning();
    void moreSettingsUntickedWhileRunning();
    void reconnectsLeaveTheMeterRunning_data();
    void reconnectsLeaveTheMeterRunning();
    void realTimeCycle();
};

void TestMeter::levelInTheWindow_data()
{
    // Columns: replies sent in order, an optional split point for the last reply, and the expected
    // pane text, reading and bar.
    QTest::addColumn<QByteArrayList>("replies"); // sent in turn, each once the one before is shown
    QTest::addColumn<int>("splitLastAt");          // >0: the last reply comes in two reads
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("rssi");
    QTest::addColumn<QString>("look");

    // The pane shows each read followed by an extra CRLF.
    QTest::newRow("-93 dBm: three green") << QByteArrayList{"-93 dBm\r\n"} << 0 << "-93 dBm\r\n\r\n" << -93 << kThreeGreen;
    QTest::newRow("-94 dBm: two yellow") << QByteArrayList{"-94 dBm\r\n"} << 0 << "-94 dBm\r\n\r\n" << -94 << kTwoYellow;
    QTest::newRow("-105 dBm: two yellow") << QByteArrayList{"-105 dBm\r\n"} << 0 << "-105 dBm\r\n\r\n" << -105
                                          << kTwoYellow;
    QTest::newRow("-106 dBm: one red") << QByteArrayList{"-106 dBm\r\n"} << 0 << "-106 dBm\r\n\r\n" << -106 << kOneRed;
    QTest::newRow("fraction rounds to even") << QByteArrayList{"-8.5 dBm\r\n"} << 0 << "-8.5 dBm\r\n\r\n" << -8
                                             << kThreeGreen;
    QTest::newRow("below the range") << QByteArrayList{"<-118 dBm\r\n"} << 0 << "<-118 dBm\r\n\r\n" << -118 << kOneRed;

    // Split at 5, "RSSI " and "-97 dBm\r\n" arrive as two reads; the pane's break falls before the
    // minus, so the level line is still whole.
    QTest::newRow("split before the number")
        << QByteArrayList{"RSSI -97 dBm\r\n"} << 5 << "RSSI \r\n-97 dBm\r\n\r\n" << -97 << kTwoYellow;
    // The pane's break between the reads parts the number from its unit: no
    // reading, so the bar keeps the look of the reply before.
    QTest::newRow("split inside the number")
        << QByteArrayList{"-80 dBm\r\n", "-110 dBm\r\n"} << 3 << "-80 dBm\r\n\r\n-11\r\n0 dBm\r\n\r\n" << -80
        << kThreeGreen;

    QTest::newRow("weaker after stronger") << QByteArrayList{"-80 dBm\r\n", "-100 dBm\r\n"} << 0
                                           << "-80 dBm\r\n\r\n-100 dBm\r\n\r\n" << -100 << kTwoYellow;
    QTest::newRow("stronger after weaker") << QByteArrayList{"-110 dBm\r\n", "-93 dBm\r\n"} << 0
                                           << "-110 dBm\r\n\r\n-93 dBm\r\n\r\n" << -93 << kThreeGreen;
    QTest::newRow("newest reply counts") << QByteArrayList{"-80 dBm\r\n", "-110 dBm\r\n"} << 0
                                         << "-80 dBm\r\n\r\n-110 dBm\r\n\r\n" << -110 << kOneRed;
    QTest::newRow("minus of an earlier reply") << QByteArrayList{"-120\r\n", "-97 dBm\r\n"} << 0
                                               << "-120\r\n\r\n-97 dBm\r\n\r\n" << -97 << kTwoYellow;
    QTest::newRow("minus without a number") << QByteArrayList{"-100 dBm\r\n", "- dBm\r\n"} << 0
                                            << "-100 dBm\r\n\r\n- dBm\r\n\r\n" << -100 << kTwoYellow;
    // Only four characters from the minus sign are read.
    QTest::newRow("-999999 dBm") << QByteArrayList{"-999999 dBm\r\n"} << 0 << "-999999 dBm\r\n\r\n" << -999
                                 << kOneRed;
    QTest::newRow("dBm alone") << QByteArrayList{"-100 dBm\r\n", "dBm\r\n"} << 0
                               << "-100 dBm\r\n\r\ndBm\r\n\r\n" << -100 << kTwoYellow;
    // rssi starts at 0 and nothing is read from "dBm" alone, so the bar keeps its built look.
    QTest::newRow("dBm alone at the start") << QByteArrayList{"dBm\r\n"} << 0 << "dBm\r\n\r\n" << 0 << kNoBar;
    // Beyond 16 bits: no reading, the bar keeps its look.
    QTest::newRow("-9e9 dBm") << QByteArrayList{"-80 dBm\r\n", "-9e9 dBm\r\n"} << 0
                              << "-80 dBm\r\n\r\n-9e9 dBm\r\n\r\n" << -80 << kThreeGreen;
    // The explicit length of 13 keeps the bytes after the first NUL, which a plain C string would
    // cut off; the pane copy is 15 bytes with the added CRLF.
    QTest::newRow("NUL and 0xFF around the level") << QByteArrayList{QByteArray("\0\xff-97\0 dBm\xff\r\n", 13)} << 0
                                                   << QString::fromLatin1(QByteArray("\0\xff-97\0 dBm\xff\r\n\r\n", 15))
                                                   << -97 << kTwoYellow;
}

void TestMeter::levelInTheWindow()
{
    QFETCH(QByteArrayList, replies);
    QFETCH(int, splitLastAt);
    QFETCH(QString, pane);
    QFETCH(int, rssi);
    QFETCH(QString, look);
    RunningMeter m;
    QVERIFY(m.running);
    WindowProbe& window = *m.window;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        // Only the last reply is split, and only when splitLastAt is above zero.
        if (i == replies.size() - 1 && splitLastAt > 0) {
            // The second piece leaves only once the first is shown: two reads
            // however late this process gets to them.
            QVERIFY(deliver(m.sim, window, replies[i].left(splitLastAt)));
            QVERIFY(deliver(m.sim, window, replies[i].mid(splitLastAt)));
        } else {
            QVERIFY(deliver(m.sim, window, replies[i]));
        }
    }
    QCOMPARE(window.pane()->text(), pane); // also shows how many reads it took
    QCOMPARE(window.meter().rssi(), rssi);
    QCOMPARE(bar(window), look);
}

void TestMeter::meterOffLeavesTheBar_data()
{
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<int>("rssi");
    QTest::addColumn<QString>("look");
    // With the meter never switched on, a reply leaves rssi at 0 and the bar as built.
    QTest::newRow("never switched on") << false << 0 << kNoBar;
    // After switching off, the segments are hidden but keep the green fill from -80, and the later
    // -110 changes neither reading nor fill.
    QTest::newRow("switched off again") << true << -80
                                        << "Segment1 hidden #00ff00, Segment2 hidden #00ff00, Segment3 hidden #00ff00";
}

void TestMeter::meterOffLeavesTheBar()
{
    QFETCH(bool, wasOn);
    QFETCH(int, rssi);
    QFETCH(QString, look);
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    clickMoreSettings(window);
    if (wasOn) {
        clickMeter(window);
        QVERIFY(deliver(c.sim, window, "-80 dBm\r\n"));
        QCOMPARE(bar(window), kThreeGreen);
        clickMeter(window);
        // Switching off stops the timer, so any later reply has no meter to update.
        QVERIFY(!window.meter().timer().isActive());
    }
    QVERIFY(deliver(c.sim, window, "-110 dBm\r\n"));
    QVERIFY(window.pane()->text().endsWith("-110 dBm\r\n\r\n"));
    QCOMPARE(window.meter().rssi(), rssi);
    QCOMPARE(bar(window), look);
}

void TestMeter::switchOn()
{
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    clickMoreSettings(window);
    // Two ticks while off leave the count at 2: switching on must not touch it.
    window.meter().pollTick();
    window.meter().pollTick();
    // 14 bytes are the two "SL@R?\r\n" frames of 7 bytes each, one per tick.
    QCOMPARE(lineAfter(c.sim, 14), QByteArray("SL@R?\r\nSL@R?\r\n"));
    c.sim.clear();
    // Text put in the pane beforehand shows that switching on clears it.
    window.pane()->setText("earlier reply\r\n");
    QPushButton* sw = window.button(id::SignalToggle);
    QCOMPARE(sw->text(), kShow);
    QVERIFY(sw->isVisible());
    QVERIFY(!window.label(id::SignalLabel)->isVisible());

    clickMeter(window);
    QCOMPARE(window.pane()->text(), QString());
    QVERIFY(window.label(id::SignalLabel)->isVisible());
    QCOMPARE(window.label(id::SignalLabel)->text(), QString("Signal:"));
    QVERIFY(window.meter().timer().isActive());
    QCOMPARE(window.meter().timer().interval(), 1000);
    QCOMPARE(sw->text(), kHide);
    // Switching on keeps the count of 2 the two earlier ticks left.
    QCOMPARE(window.meter().tickCount(), 2);
    QCOMPARE(bar(window), kNoBar);
    // Switching on puts nothing on the line; the first poll waits for the timer.
    QCOMPARE(lineAfter(c.sim, 0), QByteArray());

    // A reply without a level changes neither the bar nor the reading of 0.
    QVERIFY(deliver(c.sim, window, "OK\r\n"));
    QCOMPARE(bar(window), kNoBar);
    QCOMPARE(window.meter().rssi(), 0);
    QVERIFY(deliver(c.sim, window, "-97 dBm\r\n"));
    QCOMPARE(bar(window), kTwoYellow);
    QCOMPARE(window.pane()->text(), QString("OK\r\n\r\n-97 dBm\r\n\r\n"));
}

void TestMeter::cycleDrivenTickByTick()
{
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    QList<int> counts;
    QList<qint64> tookMs;
    QList<steady_clock::time_point> startedAt;
    QList<bool> letTheWindowRun;
    // Seven ticks cover one full count cycle (1 to 5, then 0) and one more.
    for (int tick = 1; tick <= 7; ++tick) {
        // A call queued before the tick runs inside it only if the tick pauses.
        bool ranInside = false;
        QObject probe;
        // The queued call runs only if something inside pollTick lets the event loop process it,
        // which marks a tick that paused.
        QMetaObject::invokeMethod(&probe, [&ranInside] { ranInside = true; }, Qt::QueuedConnection);
        const auto start = steady_clock::now();
        startedAt << start;
        window.meter().pollTick();
        tookMs << msBetween(start, steady_clock::now());
        letTheWindowRun << ranInside;
        counts << window.meter().tickCount();
    }
    // The count wraps from 5 to 0 on the sixth tick.
    QCOMPARE(counts, QList<int>({1, 2, 3, 4, 5, 0, 1}));
    QCOMPARE(letTheWindowRun, QList<bool>({false, false, true, false, false, true, false}));

    // Nine frames: one poll per tick, plus SL++O after the third tick's poll and SL+++ after the
    // sixth's.
    const QByteArrayList expected = framesFor({"SL@R?", "SL@R?", "SL@R?", "SL++O", "SL@R?", "SL@R?", "SL@R?",
                                               "SL+++", "SL@R?"});
    QVERIFY(c.sim.waitForFrames(int(expected.size()), 2000));
    QCOMPARE(lineAfter(c.sim, 0), expected.join()); // nothing between or after the frames
    QCOMPARE(framesOf(c.sim), expected);

    // The frames come in order (above), and the second of each pair waited
    // out the pause: it reached the line at least 100 ms after its tick began.
    // Timed from the tick's start, not from the first frame's arrival: a busy
    // machine may see that arrival late, never the second frame early. The
    // ceilings only catch a pause of another order (bench_timing_bounds prints
    // the figures).
    const QList<ModemSim::Frame> frames = c.sim.frames();
    // frames[3] is the SL++O sent by the third tick and frames[7] the SL+++ sent by the sixth,
    // each timed from that tick's start.
    const qint64 enableAfter = msBetween(startedAt[2], frames[3].first);
    const qint64 disableAfter = msBetween(startedAt[5], frames[7].first);
    QVERIFY2(enableAfter >= 90 && enableAfter < 1000, qPrintable(QString::number(enableAfter)));
    QVERIFY2(disableAfter >= 90 && disableAfter < 1000, qPrintable(QString::number(disableAfter)));
    // Only the third and sixth ticks pause.
    for (int i = 0; i < tookMs.size(); ++i) {
        const bool pauses = i == 2 || i == 5;
        // Ticks that do not pause get only a ceiling; the pausing ones need a floor.
        QVERIFY2(pauses ? tookMs[i] >= 90 : tookMs[i] < 1000,
                 qPrintable(QStringLiteral("tick %1 took %2 ms").arg(i + 1).arg(tookMs[i])));
    }
}

void TestMeter::cycleContinuesAcrossASwitchOff()
{
    RunningMeter m;
    QVERIFY(m.running);
    WindowProbe& window = *m.window;
    RealTicks real(window);
    // Clicking the meter on started the timer; it is stopped so that only the hand-driven ticks
    // below count.
    holdTheTimer(window);
    // Four ticks send four polls plus the SL++O of the third, hence five frames awaited.
    for (int tick = 1; tick <= 4; ++tick)
        window.meter().pollTick();
    QCOMPARE(window.meter().tickCount(), 4);
    QVERIFY(m.sim.waitForFrames(5, 2000));
    m.sim.clear();

    clickMeter(window);
    // Switching off sends one SL+++ (7 bytes) and leaves the count at 4.
    QCOMPARE(lineAfter(m.sim, 7), QByteArray("SL+++\r\n"));
    QCOMPARE(window.meter().tickCount(), 4);
    m.sim.clear();

    clickMeter(window);
    QVERIFY(window.meter().timer().isActive());
    // Switching on restarted the timer, so it is stopped again before driving ticks.
    holdTheTimer(window);
    QCOMPARE(window.meter().tickCount(), 4);
    QList<int> counts;
    for (int tick = 1; tick <= 5; ++tick) {
        window.meter().pollTick();
        counts << window.meter().tickCount();
    }
    // The count resumes from 4 rather than restarting.
    QCOMPARE(counts, QList<int>({5, 0, 1, 2, 3}));
    // Frames for counts 5, 0, 1, 2, 3: SL+++ follows the poll that leaves 0, SL++O the one that
    // leaves 3.
    const QByteArrayList expected = framesFor({"SL@R?", "SL@R?", "SL+++", "SL@R?", "SL@R?", "SL@R?", "SL++O"});
    QCOMPARE(lineAfter(m.sim, int(expected.join().size())), expected.join());
    QCOMPARE(framesOf(m.sim), expected);
    // A real tick in between would have shifted both the counts and the frames compared above.
    QVERIFY2(real.count == 0, "the meter's own timer ticked in between the hand-driven ticks");
}

void TestMeter::otherCaptionDoesNothing_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("running");
    // Each caption differs from the real ones only by a blank or letter case.
    QTest::newRow("trailing blank, off") << "Show RSSI graph " << false;
    QTest::newRow("other case, off") << "show rssi graph" << false;
    QTest::newRow("empty, off") << "" << false;
    QTest::newRow("trailing blank, running") << "Hide RSSI graph " << true;
    QTest::newRow("other case, running") << "Hide RSSI Graph" << true;
}

void TestMeter::otherCaptionDoesNothing()
{
    QFETCH(QString, caption);
    QFETCH(bool, running);
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    clickMoreSettings(window);
    if (running) {
        clickMeter(window);
        QVERIFY(deliver(c.sim, window, "-100 dBm\r\n"));
    } else {
        window.pane()->setText("kept\r\n");
    }
    const QString pane = window.pane()->text();
    const QString look = bar(window);
    const bool labelShown = window.label(id::SignalLabel)->isVisible();
    c.sim.clear();

    // The caption is set directly, then the button is clicked as usual.
    window.button(id::SignalToggle)->setText(caption);
    clickMeter(window);
    // The click leaves the caption, timer, label, pane and bar exactly as they were, and sends
    // nothing.
    QCOMPARE(window.button(id::SignalToggle)->text(), caption);
    QCOMPARE(window.meter().timer().isActive(), running);
    QCOMPARE(window.label(id::SignalLabel)->isVisible(), labelShown);
    QCOMPARE(window.pane()->text(), pane);
    QCOMPARE(bar(window), look);
    QCOMPARE(lineAfter(c.sim, 0), QByteArray());
}

void TestMeter::closePortWhileRunning()
{
    RunningMeter m;
    QVERIFY(m.running);
    WindowProbe& window = *m.window;
    QVERIFY(deliver(m.sim, window, "-100 dBm\r\n"));
    QCOMPARE(bar(window), kTwoYellow);

    // Records any message box, so the check below can show none appeared while the port was
    // closed.
    MessageBoxAnswerer boxes;
    QTest::mouseClick(window.button(id::ClosePort), Qt::LeftButton);
    QCOMPARE(window.button(id::OpenPort)->text(), QString("Open port"));
    m.sim.clear();
    // Closing the port leaves the timer running but hides the switch and label; the bar keeps its
    // look.
    QVERIFY(window.meter().timer().isActive());
    QVERIFY(!window.button(id::SignalToggle)->isVisible());
    QVERIFY(!window.label(id::SignalLabel)->isVisible());
    QCOMPARE(bar(window), kTwoYellow);

    // A tick of the running timer while the port is closed.
    const int before = window.meter().tickCount();
    // The timer's interval is 1000 ms, so within 2500 ms at least one tick should land while the
    // port is closed.
    QVERIFY(testwait::runUntil([&] { return window.meter().tickCount() != before; }, 2500));
    // A short run gives any bytes from that tick time to reach the modem.
    testwait::runFor(60);
    QCOMPARE(m.sim.received(), QByteArray());
    QVERIFY(boxes.seen().isEmpty());
    QCOMPARE(bar(window), kTwoYellow);

    QVERIFY(openOn(window, m.sim));
    const int reopenedAt = window.meter().tickCount();
    QVERIFY(testwait::runUntil([&] { return window.meter().tickCount() != reopenedAt; }, 2500));
    // Which frames the tick sends depends on the count it left, so the expectation is built from
    // that count.
    const QByteArrayList expected = tickFrames(window.meter().tickCount());
    QCOMPARE(lineAfter(m.sim, int(expected.join().size())), expected.join());
    QVERIFY(boxes.seen().isEmpty());
}

void TestMeter::moreSettingsUntickedWhileRunning()
{
    RunningMeter m;
    QVERIFY(m.running);
    WindowProbe& window = *m.window;
    QPushButton* sw = window.button(id::SignalToggle);
    QLabel* label = window.label(id::SignalLabel);

    // Unticking "More settings..." hides the switch and label, yet the timer keeps running and
    // replies still change the bar.
    clickMoreSettings(window);
    QVERIFY(!window.moreSettings()->isChecked());
    QVERIFY(!sw->isVisible());
    QVERIFY(!label->isVisible());
    QVERIFY(window.meter().timer().isActive());
    QVERIFY(deliver(m.sim, window, "-110 dBm\r\n"));
    QCOMPARE(bar(window), kOneRed);
    QVERIFY(deliver(m.sim, window, "-80 dBm\r\n"));
    QCOMPARE(bar(window), kThreeGreen);
    QCOMPARE(window.meter().rssi(), -80);

    // Ticking it again shows the switch with the hide caption, but the label stays hidden until
    // the meter is switched off and on again.
    clickMoreSettings(window);
    QVERIFY(sw->isVisible());
    QCOMPARE(sw->text(), kHide);
    QVERIFY(!label->isVisible());
    QVERIFY(window.meter().timer().isActive());

    clickMeter(window);
    QVERIFY(!window.meter().timer().isActive());
    QCOMPARE(sw->text(), kShow);
    QVERIFY(!label->isVisible());
    clickMeter(window);
    QVERIFY(label->isVisible());
    QVERIFY(window.meter().timer().isActive());
}

void TestMeter::reconnectsLeaveTheMeterRunning_data()
{
    QTest::addColumn<std::string_view>("button");
    QTest::newRow("Get serial params") << id::GetSerialParams;
    QTest::newRow("Set serial params") << id::SetSerialParams;
}

void TestMeter::reconnectsLeaveTheMeterRunning()
{
    QFETCH(std::string_view, button);
    RunningMeter m;
    QVERIFY(m.running);
    WindowProbe& window = *m.window;
    MessageBoxAnswerer boxes;
    // Either button reconnects the port; afterwards the port is open, the meter still runs and a
    // reply still sets the bar.
    QTest::mouseClick(window.button(button), Qt::LeftButton);
    QCOMPARE(window.button(id::OpenPort)->text(), QString("Port is open"));
    QVERIFY(window.meter().timer().isActive());
    QCOMPARE(window.button(id::SignalToggle)->text(), kHide);
    QVERIFY(deliver(m.sim, window, "-106 dBm\r\n"));
    QCOMPARE(bar(window), kOneRed);
    QVERIFY(boxes.seen().isEmpty());
}

void TestMeter::realTimeCycle()
{
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    clickMoreSettings(window);
    // The modem answers every poll with -97 dBm, so each tick's reply sets the reading.
    c.sim.answer("SL@R?", "-97 dBm\r\n");

    const auto clicked = steady_clock::now();
    clickMeter(window);
    // Eight frames are the first six ticks: six polls plus SL++O at count 3 and SL+++ at count 0.
    const QByteArrayList expected = framesFor({"SL@R?", "SL@R?", "SL@R?", "SL++O", "SL@R?", "SL@R?", "SL@R?", "SL+++"});
    // Six one-second ticks plus two pauses fit within 9000 ms; the frame count is checked every 10
    // ms.
    QVERIFY(testwait::runUntil([&] { return c.sim.frames().size() >= expected.size(); }, 9000, 10));
    testwait::runFor(300); // the seventh tick is still most of a second away
    QCOMPARE(framesOf(c.sim), expected);
    const qint64 firstPoll = msBetween(clicked, c.sim.frames().first().first);
    // The first poll comes on the timer's first timeout, about 1000 ms after the click, not at the
    // click itself.
    QVERIFY2(firstPoll >= 900 && firstPoll <= 1300, qPrintable(QString::number(firstPoll)));
    // The sixth tick wrapped the count to 0.
    QCOMPARE(window.meter().tickCount(), 0);
    QCOMPARE(window.meter().rssi(), -97);
    QCOMPARE(bar(window), kTwoYellow);

    clickMeter(window);
    QVERIFY(!window.meter().timer().isActive());
    // Switching off adds one SL+++ of 7 bytes after the eight frames.
    QCOMPARE(lineAfter(c.sim, int(expected.join().size()) + 7), expected.join() + "SL+++\r\n");
}

QTEST_MAIN(TestMeter)
#include "test_meter.moc"
