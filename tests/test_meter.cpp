// The signal-strength meter in the window, against the modem simulator: its
// switch, the polling cycle as the modem sees it, and the bar a reply leaves.

#include "app/form1.h"
#include "app/signal_segment.h"
#include "link/response_pane.h"
#include "meter/meter.h"
#include "sim/modem_sim.h"
#include "support/event_wait.h"
#include "support/form_fixture.h"
#include "support/line_record.h"
#include "support/message_box_answerer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>

using namespace std::chrono;

namespace {

const QString kShow = QStringLiteral("Show RSSI graph");
const QString kHide = QStringLiteral("Hide RSSI graph");

// The bar as the technician sees it, segment by segment.
QString bar(Form1& form)
{
    QStringList parts;
    for (const char* name : {"Shape1", "Shape2", "Shape3"}) {
        const SignalSegment* s = form.segment(name);
        parts << QStringLiteral("%1 %2 %3")
                     .arg(QLatin1String(name), s->isVisible() ? "shown" : "hidden", s->fill().name());
    }
    return parts.join(QStringLiteral(", "));
}

const QString kThreeGreen = "Shape1 shown #00ff00, Shape2 shown #00ff00, Shape3 shown #00ff00";
const QString kTwoYellow = "Shape1 shown #ffff00, Shape2 shown #ffff00, Shape3 hidden #00ff00";
const QString kOneRed = "Shape1 shown #ff0000, Shape2 hidden #ffff00, Shape3 hidden #00ff00";
const QString kNoBar = "Shape1 hidden #ff0000, Shape2 hidden #ffff00, Shape3 hidden #00ff00"; // as built

QByteArrayList framesOf(const ModemSim& sim)
{
    QByteArrayList out;
    for (const ModemSim::Frame& f : sim.frames())
        out << f.bytes;
    return out;
}

QByteArrayList framesFor(std::initializer_list<const char*> commands)
{
    QByteArrayList out;
    for (const char* c : commands)
        out << QByteArray(c) + "\r\n";
    return out;
}

// What one tick puts on the line, by the value Laskuri has after it.
QByteArrayList tickFrames(int laskuriAfter)
{
    if (laskuriAfter == 3)
        return framesFor({"SL@R?", "SL++O"});
    if (laskuriAfter == 0)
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
bool deliver(ModemSim& sim, Form1& form, const QByteArray& bytes, const ModemSim::Options& options = {})
{
    const QString before = withoutBreaks(form.Text2()->text());
    const QString sent = withoutBreaks(QString::fromLatin1(bytes));
    sim.send(bytes, options);
    return testwait::runUntil(
        [&] {
            const QString now = withoutBreaks(form.Text2()->text());
            return now.size() >= before.size() + sent.size() && now.endsWith(sent);
        },
        2000);
}

void clickMeter(Form1& form) { QTest::mouseClick(form.button("Command34"), Qt::LeftButton); }

using OpenConsole = OpenedForm;

// The port open, "More settings..." ticked, the meter switched on with the mouse.
struct RunningMeter : OpenConsole {
    bool running = false;
    RunningMeter()
    {
        if (!opened)
            return;
        clickMoreSettings(*form);
        clickMeter(*form);
        running = form->Timer1().isActive() && form->button("Command34")->text() == kHide;
    }
};

// Counts the timer's own ticks: a cycle driven by hand is only what the test
// says it is while the real timer has not joined in.
struct RealTicks {
    int count = 0;
    QMetaObject::Connection connection;
    explicit RealTicks(Form1& form)
    {
        connection = QObject::connect(&form.Timer1(), &QTimer::timeout, [this] { ++count; });
    }
    ~RealTicks() { QObject::disconnect(connection); }
};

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
    QTest::addColumn<QByteArrayList>("replies"); // sent in turn, each once the one before is shown
    QTest::addColumn<int>("splitLastAt");          // >0: the last reply comes in two reads, 40 ms apart
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("rssi");
    QTest::addColumn<QString>("look");

    QTest::newRow("-93 dBm: three green") << QByteArrayList{"-93 dBm\r\n"} << 0 << "-93 dBm\r\n\r\n" << -93 << kThreeGreen;
    QTest::newRow("-94 dBm: two yellow") << QByteArrayList{"-94 dBm\r\n"} << 0 << "-94 dBm\r\n\r\n" << -94 << kTwoYellow;
    QTest::newRow("-105 dBm: two yellow") << QByteArrayList{"-105 dBm\r\n"} << 0 << "-105 dBm\r\n\r\n" << -105
                                          << kTwoYellow;
    QTest::newRow("-106 dBm: one red") << QByteArrayList{"-106 dBm\r\n"} << 0 << "-106 dBm\r\n\r\n" << -106 << kOneRed;
    QTest::newRow("fraction rounds to even") << QByteArrayList{"-8.5 dBm\r\n"} << 0 << "-8.5 dBm\r\n\r\n" << -8
                                             << kThreeGreen;
    QTest::newRow("below the range") << QByteArrayList{"<-118 dBm\r\n"} << 0 << "<-118 dBm\r\n\r\n" << -118 << kOneRed;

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
    Form1& form = *m.form;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        ModemSim::Options options;
        if (i == replies.size() - 1 && splitLastAt > 0) {
            options.pieces = {splitLastAt};
            options.pieceGapMicros = 40000;
        }
        QVERIFY(deliver(m.sim, form, replies[i], options));
    }
    QCOMPARE(form.Text2()->text(), pane); // also shows how many reads it took
    QCOMPARE(form.RSSI, rssi);
    QCOMPARE(bar(form), look);
}

void TestMeter::meterOffLeavesTheBar_data()
{
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<int>("rssi");
    QTest::addColumn<QString>("look");
    QTest::newRow("never switched on") << false << 0 << kNoBar;
    QTest::newRow("switched off again") << true << -80
                                        << "Shape1 hidden #00ff00, Shape2 hidden #00ff00, Shape3 hidden #00ff00";
}

void TestMeter::meterOffLeavesTheBar()
{
    QFETCH(bool, wasOn);
    QFETCH(int, rssi);
    QFETCH(QString, look);
    OpenConsole c;
    QVERIFY(c.opened);
    Form1& form = *c.form;
    clickMoreSettings(form);
    if (wasOn) {
        clickMeter(form);
        QVERIFY(deliver(c.sim, form, "-80 dBm\r\n"));
        QCOMPARE(bar(form), kThreeGreen);
        clickMeter(form);
        QVERIFY(!form.Timer1().isActive());
    }
    QVERIFY(deliver(c.sim, form, "-110 dBm\r\n"));
    QVERIFY(form.Text2()->text().endsWith("-110 dBm\r\n\r\n"));
    QCOMPARE(form.RSSI, rssi);
    QCOMPARE(bar(form), look);
}

void TestMeter::switchOn()
{
    OpenConsole c;
    QVERIFY(c.opened);
    Form1& form = *c.form;
    clickMoreSettings(form);
    // Two ticks while off leave the count at 2: switching on must not touch it.
    form.meter().Timer1_Timer();
    form.meter().Timer1_Timer();
    QCOMPARE(lineAfter(c.sim, 14), QByteArray("SL@R?\r\nSL@R?\r\n"));
    c.sim.clear();
    form.Text2()->setText("earlier reply\r\n");
    QPushButton* sw = form.button("Command34");
    QCOMPARE(sw->text(), kShow);
    QVERIFY(sw->isVisible());
    QVERIFY(!form.label("Label8")->isVisible());

    clickMeter(form);
    QCOMPARE(form.Text2()->text(), QString());
    QVERIFY(form.label("Label8")->isVisible());
    QCOMPARE(form.label("Label8")->text(), QString("Signal:"));
    QVERIFY(form.Timer1().isActive());
    QCOMPARE(form.Timer1().interval(), 1000);
    QCOMPARE(sw->text(), kHide);
    QCOMPARE(form.Laskuri, 2);
    QCOMPARE(bar(form), kNoBar);
    QCOMPARE(lineAfter(c.sim, 0), QByteArray());

    QVERIFY(deliver(c.sim, form, "OK\r\n"));
    QCOMPARE(bar(form), kNoBar);
    QCOMPARE(form.RSSI, 0);
    QVERIFY(deliver(c.sim, form, "-97 dBm\r\n"));
    QCOMPARE(bar(form), kTwoYellow);
    QCOMPARE(form.Text2()->text(), QString("OK\r\n\r\n-97 dBm\r\n\r\n"));
}

void TestMeter::cycleDrivenTickByTick()
{
    OpenConsole c;
    QVERIFY(c.opened);
    Form1& form = *c.form;
    QList<int> counts;
    QList<qint64> tookMs;
    for (int tick = 1; tick <= 7; ++tick) {
        const auto start = steady_clock::now();
        form.meter().Timer1_Timer();
        tookMs << msBetween(start, steady_clock::now());
        counts << form.Laskuri;
    }
    QCOMPARE(counts, QList<int>({1, 2, 3, 4, 5, 0, 1}));

    const QByteArrayList expected = framesFor({"SL@R?", "SL@R?", "SL@R?", "SL++O", "SL@R?", "SL@R?", "SL@R?",
                                               "SL+++", "SL@R?"});
    QVERIFY(c.sim.waitForFrames(int(expected.size()), 2000));
    QCOMPARE(lineAfter(c.sim, 0), expected.join()); // nothing between or after the frames
    QCOMPARE(framesOf(c.sim), expected);

    const QList<ModemSim::Frame> frames = c.sim.frames();
    const qint64 enableAfter = msBetween(frames[2].last, frames[3].first);
    const qint64 disableAfter = msBetween(frames[6].last, frames[7].first);
    QVERIFY2(enableAfter >= 90 && enableAfter < 400, qPrintable(QString::number(enableAfter)));
    QVERIFY2(disableAfter >= 90 && disableAfter < 400, qPrintable(QString::number(disableAfter)));
    // Only the third and sixth ticks pause.
    for (int i = 0; i < tookMs.size(); ++i) {
        const bool pauses = i == 2 || i == 5;
        QVERIFY2(pauses ? tookMs[i] >= 90 : tookMs[i] < 90,
                 qPrintable(QStringLiteral("tick %1 took %2 ms").arg(i + 1).arg(tookMs[i])));
    }
}

void TestMeter::cycleContinuesAcrossASwitchOff()
{
    RunningMeter m;
    QVERIFY(m.running);
    Form1& form = *m.form;
    RealTicks real(form);
    for (int tick = 1; tick <= 4; ++tick)
        form.meter().Timer1_Timer();
    QCOMPARE(form.Laskuri, 4);
    QVERIFY(m.sim.waitForFrames(5, 2000));
    m.sim.clear();

    clickMeter(form);
    QCOMPARE(lineAfter(m.sim, 7), QByteArray("SL+++\r\n"));
    QCOMPARE(form.Laskuri, 4);
    m.sim.clear();

    clickMeter(form);
    QVERIFY(form.Timer1().isActive());
    QCOMPARE(form.Laskuri, 4);
    QList<int> counts;
    for (int tick = 1; tick <= 5; ++tick) {
        form.meter().Timer1_Timer();
        counts << form.Laskuri;
    }
    QCOMPARE(counts, QList<int>({5, 0, 1, 2, 3}));
    const QByteArrayList expected = framesFor({"SL@R?", "SL@R?", "SL+++", "SL@R?", "SL@R?", "SL@R?", "SL++O"});
    QCOMPARE(lineAfter(m.sim, int(expected.join().size())), expected.join());
    QCOMPARE(framesOf(m.sim), expected);
    QVERIFY2(real.count == 0, "the meter's own timer ticked in between: machine too busy for this test");
}

void TestMeter::otherCaptionDoesNothing_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("running");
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
    Form1& form = *c.form;
    clickMoreSettings(form);
    if (running) {
        clickMeter(form);
        QVERIFY(deliver(c.sim, form, "-100 dBm\r\n"));
    } else {
        form.Text2()->setText("kept\r\n");
    }
    const QString pane = form.Text2()->text();
    const QString look = bar(form);
    const bool labelShown = form.label("Label8")->isVisible();
    c.sim.clear();

    form.button("Command34")->setText(caption);
    clickMeter(form);
    QCOMPARE(form.button("Command34")->text(), caption);
    QCOMPARE(form.Timer1().isActive(), running);
    QCOMPARE(form.label("Label8")->isVisible(), labelShown);
    QCOMPARE(form.Text2()->text(), pane);
    QCOMPARE(bar(form), look);
    QCOMPARE(lineAfter(c.sim, 0), QByteArray());
}

void TestMeter::closePortWhileRunning()
{
    RunningMeter m;
    QVERIFY(m.running);
    Form1& form = *m.form;
    QVERIFY(deliver(m.sim, form, "-100 dBm\r\n"));
    QCOMPARE(bar(form), kTwoYellow);

    MessageBoxAnswerer boxes;
    QTest::mouseClick(form.button("Command36"), Qt::LeftButton);
    QCOMPARE(form.button("Command1")->text(), QString("Open port"));
    m.sim.clear();
    QVERIFY(form.Timer1().isActive());
    QVERIFY(!form.button("Command34")->isVisible());
    QVERIFY(!form.label("Label8")->isVisible());
    QCOMPARE(bar(form), kTwoYellow);

    // A tick of the running timer while the port is closed.
    const int before = form.Laskuri;
    QVERIFY(testwait::runUntil([&] { return form.Laskuri != before; }, 2500));
    testwait::runFor(60);
    QCOMPARE(m.sim.received(), QByteArray());
    QVERIFY(boxes.seen().isEmpty());
    QCOMPARE(bar(form), kTwoYellow);

    QVERIFY(openOn(form, m.sim));
    const int reopenedAt = form.Laskuri;
    QVERIFY(testwait::runUntil([&] { return form.Laskuri != reopenedAt; }, 2500));
    const QByteArrayList expected = tickFrames(form.Laskuri);
    QCOMPARE(lineAfter(m.sim, int(expected.join().size())), expected.join());
    QVERIFY(boxes.seen().isEmpty());
}

void TestMeter::moreSettingsUntickedWhileRunning()
{
    RunningMeter m;
    QVERIFY(m.running);
    Form1& form = *m.form;
    QPushButton* sw = form.button("Command34");
    QLabel* label = form.label("Label8");

    clickMoreSettings(form);
    QVERIFY(!form.Check1()->isChecked());
    QVERIFY(!sw->isVisible());
    QVERIFY(!label->isVisible());
    QVERIFY(form.Timer1().isActive());
    QVERIFY(deliver(m.sim, form, "-110 dBm\r\n"));
    QCOMPARE(bar(form), kOneRed);
    QVERIFY(deliver(m.sim, form, "-80 dBm\r\n"));
    QCOMPARE(bar(form), kThreeGreen);
    QCOMPARE(form.RSSI, -80);

    clickMoreSettings(form);
    QVERIFY(sw->isVisible());
    QCOMPARE(sw->text(), kHide);
    QVERIFY(!label->isVisible());
    QVERIFY(form.Timer1().isActive());

    clickMeter(form);
    QVERIFY(!form.Timer1().isActive());
    QCOMPARE(sw->text(), kShow);
    QVERIFY(!label->isVisible());
    clickMeter(form);
    QVERIFY(label->isVisible());
    QVERIFY(form.Timer1().isActive());
}

void TestMeter::reconnectsLeaveTheMeterRunning_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Get serial params") << "Command2";
    QTest::newRow("Set serial params") << "Command21";
}

void TestMeter::reconnectsLeaveTheMeterRunning()
{
    QFETCH(QString, button);
    RunningMeter m;
    QVERIFY(m.running);
    Form1& form = *m.form;
    MessageBoxAnswerer boxes;
    QTest::mouseClick(form.button(button.toStdString()), Qt::LeftButton);
    QCOMPARE(form.button("Command1")->text(), QString("Port is open"));
    QVERIFY(form.Timer1().isActive());
    QCOMPARE(form.button("Command34")->text(), kHide);
    QVERIFY(deliver(m.sim, form, "-106 dBm\r\n"));
    QCOMPARE(bar(form), kOneRed);
    QVERIFY(boxes.seen().isEmpty());
}

void TestMeter::realTimeCycle()
{
    OpenConsole c;
    QVERIFY(c.opened);
    Form1& form = *c.form;
    clickMoreSettings(form);
    c.sim.answer("SL@R?", "-97 dBm\r\n");

    const auto clicked = steady_clock::now();
    clickMeter(form);
    const QByteArrayList expected = framesFor({"SL@R?", "SL@R?", "SL@R?", "SL++O", "SL@R?", "SL@R?", "SL@R?", "SL+++"});
    QVERIFY(testwait::runUntil([&] { return c.sim.frames().size() >= expected.size(); }, 9000, 10));
    testwait::runFor(300); // the seventh tick is still most of a second away
    QCOMPARE(framesOf(c.sim), expected);
    const qint64 firstPoll = msBetween(clicked, c.sim.frames().first().first);
    QVERIFY2(firstPoll >= 900 && firstPoll <= 1300, qPrintable(QString::number(firstPoll)));
    QCOMPARE(form.Laskuri, 0);
    QCOMPARE(form.RSSI, -97);
    QCOMPARE(bar(form), kTwoYellow);

    clickMeter(form);
    QVERIFY(!form.Timer1().isActive());
    QCOMPARE(lineAfter(c.sim, int(expected.join().size()) + 7), expected.join() + "SL+++\r\n");
}

QTEST_MAIN(TestMeter)
#include "test_meter.moc"
