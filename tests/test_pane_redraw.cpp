// Under a stream the response pane's text changes at every receive event,
// while the box itself is redrawn only every few events; what it holds and
// what the technician works on must never fall behind.

#include "link/response_pane.h"
#include "support/window_fixture.h"

#include <QScreen>
#include <QtTest>

namespace {

// Two reads in quick succession: the second comes while the box still
// shows the first (unless the machine stalled between them, and then the
// box is simply up to date).
void twoReadsInARow(ResponsePane& pane)
{
    pane.showReceived(QStringLiteral("first"));
    pane.showReceived(QStringLiteral("second"));
}

} // namespace

class TestPaneRedraw : public QObject {
    Q_OBJECT
private slots:
    void theTextIsExactAtOnceAndTheBoxCatchesUp();
    void typingWorksOnTheWholeText_data();
    void typingWorksOnTheWholeText();
    void aReadAfterAQuietSpellShowsAtOnce();
    void aShorterTextLeavesNothingOfTheLongerOnScreen();
};

void TestPaneRedraw::theTextIsExactAtOnceAndTheBoxCatchesUp()
{
    ResponsePane pane;
    pane.show();
    QStringList seen;
    connect(&pane, &ResponsePane::changed, &pane, [&] { seen << pane.text(); });
    twoReadsInARow(pane);
    QCOMPARE(seen, QStringList({"first\r\n", "first\r\nsecond\r\n"}));
    QTRY_COMPARE(pane.toPlainText(), QString("first\nsecond\n"));
}

void TestPaneRedraw::typingWorksOnTheWholeText_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("keyboard") << false;
    QTest::newRow("mouse first") << true;
}

void TestPaneRedraw::typingWorksOnTheWholeText()
{
    QFETCH(bool, byMouse);
    ResponsePane pane;
    pane.show();
    twoReadsInARow(pane);
    if (byMouse)
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, QPoint(pane.viewport()->width() - 2, pane.viewport()->height() - 2));
    pane.moveCursor(QTextCursor::End);
    QTest::keyClicks(&pane, "ok");
    QCOMPARE(pane.text(), QString("first\r\nsecond\r\nok"));
    QCOMPARE(pane.toPlainText(), QString("first\nsecond\nok"));
}

void TestPaneRedraw::aReadAfterAQuietSpellShowsAtOnce()
{
    ResponsePane pane;
    pane.show();
    pane.showReceived(QStringLiteral("first"));
    QTest::qWait(ResponsePane::kRedrawBoundMs + 20);
    pane.showReceived(QStringLiteral("reply"));
    QCOMPARE(pane.toPlainText(), QString("first\nreply\n"));
}

void TestPaneRedraw::aShorterTextLeavesNothingOfTheLongerOnScreen()
{
    // The pane draws its own ground so that the window's picture under it is
    // not drawn again; whatever it does not cover keeps the last frame's pixels.
    OpenedWindow w;
    QVERIFY(w.opened);
    MainWindow& window = w.window->widget();
    ResponsePane* pane = w.window->pane();
    pane->setText(QString(44, u'A') + "\r\n" + QString(44, u'B') + "\r\n");
    window.repaint();
    pane->setText("C\r\n");
    pane->viewport()->repaint();
    const QRect area = pane->geometry();
    const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage().copy(area);
    const QImage drawnAfresh = window.grab().toImage().copy(area);
    QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32), drawnAfresh.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestPaneRedraw)
#include "test_pane_redraw.moc"
