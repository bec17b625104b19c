// The response pane's rules on its exact text.

#include "rules/pane_text.h"

#include <QtTest>

namespace {

// Distinct characters so that a kept part shows which end survived.
QString run(int length, char16_t first = u'a')
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(char16_t(first + i % 26));
    return s;
}

} // namespace

class TestPaneText : public QObject {
    Q_OBJECT

private slots:
    void afterChange_data();
    void afterChange();
    void afterReceive_data();
    void afterReceive();
    void toDisplay_data();
    void toDisplay();
    void applyDisplayEdit_data();
    void applyDisplayEdit();
    void applyDisplayEditOutOfStep();
    void everySmallEditShowsAsTyped();
};

void TestPaneText::afterChange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("99") << run(99) << run(99);
    QTest::newRow("exactly 100") << run(100) << run(100);
    QTest::newRow("100 ending in CR LF") << run(98) + "\r\n" << run(98) + "\r\n";
    QTest::newRow("101 empties") << run(101) << QString();
    QTest::newRow("101 by a CR LF empties") << run(99) + "\r\n" << QString();
}

void TestPaneText::afterChange()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(pane::afterChange(text), expected);
}

void TestPaneText::afterReceive_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("expected");

    QTest::newRow("appends with CR LF") << "OK\r\n" << "-93 dBm" << "OK\r\n-93 dBm\r\n";
    QTest::newRow("nothing received") << "OK\r\n" << QString() << "OK\r\n\r\n";
    QTest::newRow("empty + 98 fills exactly") << QString() << run(98) << run(98) + "\r\n";
    QTest::newRow("held + received reach exactly 100")
        << run(50, u'A') << run(48) << run(50, u'A') + run(48) + "\r\n";
    // 99 + CR LF is 101: the oldest received character goes.
    QTest::newRow("empty + 99 keeps last 100") << QString() << run(99) << run(99).mid(1) + "\r\n";
    QTest::newRow("95 held + 4 starts afresh") << run(95, u'A') << "ABCD" << "ABCD\r\n";
    QTest::newRow("afresh exactly 100")
        << run(50, u'A') << run(98) << run(98) + "\r\n";
    QTest::newRow("150 received keeps last 100")
        << "OK\r\n" << run(150) << run(150).right(98) + "\r\n";
    // A pane that was already over the limit (typed text) is replaced too.
    QTest::newRow("overlong held") << run(120, u'A') << "x" << "x\r\n";
}

void TestPaneText::afterReceive()
{
    QFETCH(QString, current);
    QFETCH(QString, received);
    QFETCH(QString, expected);

    const QString got = pane::afterReceive(current, received);
    QCOMPARE(got, expected);
    QVERIFY(got.size() <= pane::kLimit);
}

void TestPaneText::toDisplay_data()
{
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("display");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no break") << "-93 dBm" << "-93 dBm";
    QTest::newRow("CR LF") << "a\r\nb" << "a\nb";
    QTest::newRow("lone CR") << "a\rb" << "a\nb";
    QTest::newRow("lone LF") << "a\nb" << "a\nb";
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << "a\n\nb";
    QTest::newRow("CR then CR LF") << "\r\r\n" << "\n\n";
    QTest::newRow("two CR LF") << "\r\n\r\n" << "\n\n";
    QTest::newRow("trailing CR") << "OK\r" << "OK\n";
    QTest::newRow("other controls kept") << "a\tb\x01" << "a\tb\x01";
}

void TestPaneText::toDisplay()
{
    QFETCH(QString, exact);
    QFETCH(QString, display);
    QCOMPARE(pane::toDisplay(exact), display);
}

void TestPaneText::applyDisplayEdit_data()
{
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("newDisplay");
    QTest::addColumn<QString>("expected");

    QTest::newRow("type at end") << "OK\r\n" << "OK\nX" << "OK\r\nX";
    QTest::newRow("type in the middle keeps lone LF")
        << "AB\nCD\r\n" << "AB\nCxD\n" << "AB\nCxD\r\n";
    QTest::newRow("type at start") << "\nX" << "Q\nX" << "Q\nX";
    QTest::newRow("delete CR LF break") << "AB\r\nCD" << "ABCD" << "ABCD";
    QTest::newRow("delete lone LF break") << "AB\nCD" << "ABCD" << "ABCD";
    QTest::newRow("delete lone CR break") << "AB\rCD" << "ABCD" << "ABCD";
    QTest::newRow("delete char before CR LF") << "AB\r\nC" << "A\nC" << "A\r\nC";
    QTest::newRow("delete char after CR LF") << "A\r\nBC" << "A\nC" << "A\r\nC";
    QTest::newRow("delete one of two breaks")
        << "A\r\n\nB" << "A\nB" << "A\r\nB";
    QTest::newRow("typed break becomes CR LF") << "AB" << "A\nB" << "A\r\nB";
    QTest::newRow("paste multi-line between lone LFs")
        << "A\nB" << "A\nx\ny\nB" << "A\nx\r\ny\r\nB";
    QTest::newRow("replace across breaks")
        << "one\rtwo\nthree" << "onXee" << "onXee";
    QTest::newRow("select all and type") << "X\r\nY\nZ\r" << "hello" << "hello";
    QTest::newRow("select all and type lines") << "X\r\nY\nZ" << "p\nq" << "p\r\nq";
    QTest::newRow("clear") << "A\r\nB\n" << QString() << QString();
    QTest::newRow("repeated characters") << "aa\nbb" << "aaa\nbb" << "aaa\nbb";
    QTest::newRow("no change keeps mixed breaks")
        << "a\rb\nc\r\nd" << "a\nb\nc\nd" << "a\rb\nc\r\nd";
    // A lone CR and a lone LF left side by side would read as one CR LF and
    // lose a line; the LF is written anew as a break of its own.
    QTest::newRow("delete between lone CR and lone LF")
        << "1\r2\n3\r\n" << "1\n\n3\n" << "1\r\r\n3\r\n";
    QTest::newRow("delete a run between lone CR and lone LF")
        << "A\rxyz\nB" << "A\n\nB" << "A\r\r\nB";
    QTest::newRow("delete a break between lone CR and lone LF")
        << "A\rx\n\nB" << "A\n\nB" << "A\r\r\nB";
    QTest::newRow("delete between lone CR and a final lone LF")
        << "OK\rx\n" << "OK\n\n" << "OK\r\r\n";
    // Neighbours that never join are left as received.
    QTest::newRow("delete between lone CR and CR LF")
        << "A\rx\r\nB" << "A\n\nB" << "A\r\r\nB";
    QTest::newRow("delete between lone LF and lone CR")
        << "A\nx\rB" << "A\n\nB" << "A\n\rB";
    QTest::newRow("replace between lone CR and lone LF")
        << "A\rx\nB" << "A\ny\nB" << "A\ry\nB";
}

void TestPaneText::applyDisplayEdit()
{
    QFETCH(QString, exact);
    QFETCH(QString, newDisplay);
    QFETCH(QString, expected);

    const QString oldDisplay = pane::toDisplay(exact);
    const QString got = pane::applyDisplayEdit(exact, oldDisplay, newDisplay);
    QCOMPARE(got, expected);
    // Whatever breaks the exact text keeps, it must show what was typed.
    QCOMPARE(pane::toDisplay(got), newDisplay);
}

// A widget whose text no longer matches the pane's cannot have its edit
// mapped; what it shows is taken as typed rather than spliced at wrong places.
void TestPaneText::applyDisplayEditOutOfStep()
{
    const QString exact = QStringLiteral("A\r\nB");
    const QString staleDisplay = QStringLiteral("A\nB\nC");
    QCOMPARE(pane::applyDisplayEdit(exact, staleDisplay, QStringLiteral("A\nB\nCD")),
             QStringLiteral("A\r\nB\r\nCD"));
}

// Every text of up to five characters from letters and both break characters,
// with every range deleted and a letter or a break typed at every place: the
// exact text afterwards shows what the widget shows.
void TestPaneText::everySmallEditShowsAsTyped()
{
    const QString alphabet = QStringLiteral("x\r\n");
    QStringList texts{QString()};
    for (qsizetype from = 0; from < texts.size() && texts[from].size() < 5; ++from) {
        for (QChar c : alphabet)
            texts.append(texts[from] + c);
    }
    for (const QString& exact : texts) {
        const QString shown = pane::toDisplay(exact);
        QStringList edits;
        for (qsizetype at = 0; at <= shown.size(); ++at) {
            for (qsizetype n = 1; at + n <= shown.size(); ++n)
                edits.append(QString(shown).remove(at, n));
            edits.append(QString(shown).insert(at, u'y'));
            edits.append(QString(shown).insert(at, u'\n'));
        }
        for (const QString& edited : edits) {
            const QString got = pane::applyDisplayEdit(exact, shown, edited);
            if (pane::toDisplay(got) != edited)
                QFAIL(qPrintable(QStringLiteral("%1 edited to show %2 became %3")
                                     .arg(QTest::toString(exact), QTest::toString(edited),
                                          QTest::toString(got))));
        }
    }
}

QTEST_APPLESS_MAIN(TestPaneText)
#include "test_pane_text.moc"
