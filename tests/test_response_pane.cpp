// What the modem sends, as the technician reads it in the response pane.

#include "serial/serial_port_control.h"
#include "link/response_pane.h"
#include "link/modem_link.h"
#include "meter/signal_meter.h"
#include "meter/signal_segment.h"
#include "sim/modem_sim.h"
#include "support/event_wait.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <malloc.h>
#include <thread>

namespace {

struct OpenPane : OpenedWindow {
    ResponsePane* pane() { return window->pane(); }
};

QByteArray chars(int n, char c = 'x') { return QByteArray(n, c); }

// Resident memory of this process, in kB, once the allocator has handed back
// what it only keeps in reserve.
qint64 residentKb()
{
    malloc_trim(0);
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

QByteArray bytesOneToEach(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = char(i * 7 % 256);
    return out;
}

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
    void badModemOutput_data();
    void badModemOutput();
    void doubleClickEmpties();
    void typingPastTheLimitEmpties();
    void typingKeepsWhatWasReceived_data();
    void typingKeepsWhatWasReceived();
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

void TestResponsePane::badModemOutput_data()
{
    QTest::addColumn<QByteArray>("reply"); // sent `times` times, each a write of its own
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("meterOn");
    QTest::addColumn<int>("rssi"); // with the meter on, what the bar ends on

    QTest::newRow("NUL") << QByteArray("A\0\0B", 4) << 1 << false << 0;
    QTest::newRow("0xFF") << QByteArray("\xff\xff-93 dBm\xff") << 1 << false << 0;
    QTest::newRow("invalid UTF-8") << QByteArray("\xc3\x28 \xe2\x82 \xf0\x90\x28 \xed\xa0\x80") << 1 << false << 0;
    QTest::newRow("every byte value") << bytesOneToEach(256) << 1 << false << 0;
    QTest::newRow("1 MB burst") << bytesOneToEach(1 << 20) << 1 << false << 0;
    QTest::newRow("10,000 characters without CR LF") << chars(10000, 'L') << 1 << false << 0;
    QTest::newRow("100,000 short replies") << QByteArray("OK\r\n") << 100000 << false << 0;
    QTest::newRow("100,000 levels, meter on") << QByteArray("-97 dBm\r\n") << 100000 << true << -97;
}

void TestResponsePane::badModemOutput()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, times);
    QFETCH(bool, meterOn);
    QFETCH(int, rssi);
    OpenPane p;
    QVERIFY(p.opened);
    if (meterOn) {
        clickMoreSettings(*p.window);
        QTest::mouseClick(p.window->button(id::SignalToggle), Qt::LeftButton);
        QVERIFY(p.window->meter().timer().isActive());
    }
    QStringList reads;
    QObject::connect(&p.window->link(), &ModemLink::received, p.pane(), [&](const QString& text) {
        reads << text;
        // Each read leaves the pane as the pane rule says: never over the
        // limit, and the tail of what just came is on show.
        QVERIFY2(p.pane()->text().size() <= 100, qPrintable(QString::number(p.pane()->text().size())));
        QVERIFY(p.pane()->text().endsWith(text.right(98) + "\r\n"));
    });
    const qint64 before = residentKb();

    const qsizetype total = reply.size() * qsizetype(times);
    for (int i = 0; i < times; ++i)
        p.sim.send(reply);
    QVERIFY(testwait::runUntil([&] {
        qsizetype got = 0;
        for (const QString& r : reads)
            got += r.size();
        return got >= total;
    }, 60000, 20));

    // One character per byte: nothing lost, doubled or altered.
    QString expected;
    for (int i = 0; i < times; ++i)
        expected += QString::fromLatin1(reply);
    QCOMPARE(reads.join(QString()), expected);
    expected.clear();
    // Everything is shown while it fits.
    qsizetype shownLength = 0;
    for (const QString& r : reads)
        shownLength += r.size() + 2;
    if (shownLength <= 100)
        QCOMPARE(p.pane()->text(), reads.join("\r\n") + "\r\n");
    if (meterOn) {
        QCOMPARE(p.window->meter().rssi(), rssi);
        QVERIFY(p.window->segment(id::Segment1)->isVisible());
    }

    // Memory back to flat once it has all gone by.
    const qsizetype readCount = reads.size();
    reads = QStringList();
    const qint64 after = residentKb();
    qInfo("%lld reads; resident %lld kB before, %lld kB after", qlonglong(readCount), before, after);
    // Well below one more copy of the megabyte as text (2 MB). AddressSanitizer
    // holds freed memory back on purpose, so there the figure says nothing.
#if !defined(__SANITIZE_ADDRESS__)
    QVERIFY2(after - before < 1536, qPrintable(QStringLiteral("%1 kB more").arg(after - before)));
#endif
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

void TestResponsePane::typingKeepsWhatWasReceived_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("typed"); // '\n' is the Return key
    QTest::addColumn<QString>("after");
    QTest::newRow("lone LF") << QByteArray("-80\ndBm") << "ok\n" << "-80\ndBm\r\nok\r\n";
    // The box shows a no-break space like any space; the text keeps the byte.
    QTest::newRow("no-break space, lone CR")
        << QByteArray("A\xa0" "B\rC") << "x" << QString::fromLatin1("A\xa0" "B\rC\r\nx");
}

void TestResponsePane::typingKeepsWhatWasReceived()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    OpenPane p;
    QVERIFY(p.opened);
    p.sim.send(reply);
    QTRY_COMPARE(p.pane()->text(), QString::fromLatin1(reply) + "\r\n");
    p.pane()->setFocus();
    p.pane()->moveCursor(QTextCursor::End);
    for (const QChar c : typed) {
        if (c == u'\n')
            QTest::keyClick(p.pane(), Qt::Key_Return);
        else
            QTest::keyClicks(p.pane(), QString(c));
    }
    QCOMPARE(p.pane()->text(), after);
}

void TestResponsePane::textSurvivesCloseAndReopen()
{
    OpenPane p;
    QVERIFY(p.opened);
    p.sim.send("before close");
    QTRY_COMPARE(p.pane()->text(), QString("before close\r\n"));
    QTest::mouseClick(p.window->button(id::ClosePort), Qt::LeftButton);
    QVERIFY(!p.pane()->isVisible());
    QVERIFY(openOn(*p.window, p.sim));
    QVERIFY(p.pane()->isVisible());
    QCOMPARE(p.pane()->text(), QString("before close\r\n"));
}

QTEST_MAIN(TestResponsePane)
#include "test_response_pane.moc"
