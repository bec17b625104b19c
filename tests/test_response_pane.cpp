// What the modem sends, as the technician reads it in the response pane.

#include "serial/serial_port_control.h"
#include "link/response_pane.h"
#include "link/modem_link.h"
#include "sim/modem_sim.h"
#include "support/window_fixture.h"

#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>

namespace {

struct OpenPane : OpenedWindow {
    ResponsePane* pane() { return window->pane(); }
};

QByteArray chars(int n, char c = 'x') { return QByteArray(n, c); }

} // namespace

class TestResponsePane : public QObject {
    Q_OBJECT
private slots:
    void receivedTextAndTheLimit_data();
    void receivedTextAndTheLimit();
    void aReplyInTwoReadsShowsAsTwoLines();
    void bytesArrivingWhileTheHandlerRunsAreKept();
    void everyByteValueComesThrough();
    void transmitEventsChangeNothing();
    void doubleClickEmpties();
    void typingPastTheLimitEmpties();
    void typingKeepsReceivedLineBreaks();
    void textSurvivesCloseAndReopen();
};

void TestResponsePane::receivedTextAndTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("after");
    QTest::newRow("98 and CR LF make 100 and stay") << QString() << chars(98) << QString(chars(98)) + "\r\n";
    // A reply that would pass 100 starts the pane afresh instead of vanishing.
    QTest::newRow("95 held, 4 more") << QString(chars(95, 'a')) << QByteArray("-93 ")
                                    << QString("-93 \r\n");
    QTest::newRow("99 alone keeps its last 100") << QString() << chars(99)
                                                 << QString(chars(98)) + "\r\n";
    QTest::newRow("appended behind what is there") << QString("first\r\n") << QByteArray("second")
                                                   << QString("first\r\nsecond\r\n");
}

void TestResponsePane::receivedTextAndTheLimit()
{
    QFETCH(QString, before);
    QFETCH(QByteArray, reply);
    QFETCH(QString, after);
    OpenPane p;
    QVERIFY(p.opened);
    p.pane()->setText(before);
    p.sim.send(reply);
    QTRY_COMPARE(p.pane()->text(), after);
    QVERIFY(p.pane()->text().size() <= 100);
}

void TestResponsePane::aReplyInTwoReadsShowsAsTwoLines()
{
    OpenPane p;
    QVERIFY(p.opened);
    // The rest leaves only once the first piece is shown: two reads however
    // late this process gets to them.
    p.sim.send("RSSI: ");
    QTRY_COMPARE(p.pane()->text(), QString("RSSI: \r\n"));
    p.sim.send("-97 dBm");
    QTRY_COMPARE(p.pane()->text(), QString("RSSI: \r\n-97 dBm\r\n"));
}

void TestResponsePane::bytesArrivingWhileTheHandlerRunsAreKept()
{
    OpenPane p;
    QVERIFY(p.opened);
    bool sentLate = false;
    bool lateOnTheLine = false;
    QStringList shown;
    QObject::connect(p.pane(), &ResponsePane::changed, p.pane(), [&] {
        shown << p.pane()->text();
        if (sentLate || !p.pane()->text().startsWith("FIRST"))
            return;
        sentLate = true;
        // More arrives while the receive handler is still at work: wait,
        // without letting any event through, until the modem has it out.
        const auto before = p.sim.lastSentAt();
        p.sim.send("LATE");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (p.sim.lastSentAt() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lateOnTheLine = p.sim.lastSentAt() != before;
    });
    p.sim.send("FIRST");
    QTRY_COMPARE(p.pane()->text(), QString("FIRST\r\nLATE\r\n"));
    QVERIFY2(lateOnTheLine, "the late bytes did not reach the line while the handler ran");
    // Shown with the next receive event, not lost and not merged into the first.
    QCOMPARE(shown, QStringList({"FIRST\r\n", "FIRST\r\nLATE\r\n"}));
}

void TestResponsePane::everyByteValueComesThrough()
{
    OpenPane p;
    QVERIFY(p.opened);
    p.sim.send(QByteArray("A\0B\xff\xe9\r", 6));
    QTRY_COMPARE(p.pane()->text().size(), 8);
    const QString text = p.pane()->text();
    QCOMPARE(text, QString::fromLatin1(QByteArray("A\0B\xff\xe9\r\r\n", 8)));
}

void TestResponsePane::transmitEventsChangeNothing()
{
    OpenPane p;
    QVERIFY(p.opened);
    p.pane()->setText("kept");
    QVERIFY(p.window->link().sendCommand("SL@R?"));
    QVERIFY(p.sim.waitForBytes(7, 1000));
    QTest::qWait(50);
    QCOMPARE(p.pane()->text(), QString("kept"));
}

void TestResponsePane::doubleClickEmpties()
{
    OpenPane p;
    QVERIFY(p.opened);
    p.pane()->setText("some reply\r\n");
    QTest::mouseDClick(p.pane()->viewport(), Qt::LeftButton);
    QCOMPARE(p.pane()->text(), QString());
    QTest::mouseDClick(p.pane()->viewport(), Qt::LeftButton);
    QCOMPARE(p.pane()->text(), QString());
}

void TestResponsePane::typingPastTheLimitEmpties()
{
    OpenPane p;
    QVERIFY(p.opened);
    p.pane()->setText(QString(chars(98)) + "\r\n");
    p.pane()->setFocus();
    p.pane()->moveCursor(QTextCursor::End);
    QTest::keyClick(p.pane(), Qt::Key_Y);
    QCOMPARE(p.pane()->text(), QString());
}

void TestResponsePane::typingKeepsReceivedLineBreaks()
{
    OpenPane p;
    QVERIFY(p.opened);
    p.sim.send("-80\ndBm");
    QTRY_COMPARE(p.pane()->text(), QString("-80\ndBm\r\n"));
    p.pane()->setFocus();
    p.pane()->moveCursor(QTextCursor::End);
    QTest::keyClicks(p.pane(), "ok");
    QTest::keyClick(p.pane(), Qt::Key_Return);
    QCOMPARE(p.pane()->text(), QString("-80\ndBm\r\nok\r\n"));
}

void TestResponsePane::textSurvivesCloseAndReopen()
{
    OpenPane p;
    QVERIFY(p.opened);
    p.sim.send("before close");
    QTRY_COMPARE(p.pane()->text(), QString("before close\r\n"));
    QTest::mouseClick(p.window->button("Command36"), Qt::LeftButton);
    QVERIFY(!p.pane()->isVisible());
    QVERIFY(openOn(*p.window, p.sim));
    QVERIFY(p.pane()->isVisible());
    QCOMPARE(p.pane()->text(), QString("before close\r\n"));
}

QTEST_MAIN(TestResponsePane)
#include "test_response_pane.moc"
