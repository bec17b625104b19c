// Reading the signal level out of the pane, and the bar it shows.

#include "rules/level_parse.h"

#include <QtTest>

// Registers BarLook as a Qt metatype so it can be a column type in the data-driven rows below and
// be read back with QFETCH.
Q_DECLARE_METATYPE(level::BarLook)

namespace {
// Marks a row where parseLevel must return no value; 99999 lies outside the int16 range (-32768 to
// 32767), so no parsed level can equal it.
constexpr int kNothing = 99999;
} // namespace

class TestLevelParse : public QObject {
    Q_OBJECT

private slots:
    void parseLevel_data();
    void parseLevel();
    void barLookFor_data();
    void barLookFor();
    void replyToBar_data();
    void replyToBar();
};

void TestLevelParse::parseLevel_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("level");

    QTest::newRow("strong") << "-93 dBm" << -93;
    QTest::newRow("medium") << "-94 dBm" << -94;
    QTest::newRow("weak edge") << "-105 dBm" << -105;
    QTest::newRow("weak") << "-106 dBm\r\n" << -106;
    // -8.5 lies halfway between -8 and -9, and ties round to the even neighbour, so the reading is
    // -8.
    QTest::newRow("half to even") << "-8.5 dBm" << -8;
    QTest::newRow("below floor marker") << "<-118 dBm" << -118;
    // Reading stops four characters after the minus: "-1234" yields "-123".
    QTest::newRow("only four characters read") << "-1234 dBm" << -123;
    QTest::newRow("no blank before unit") << "-93dBm" << -93;
    QTest::newRow("blank after minus") << "- 9 dBm" << -9;
    // With several replies in the pane, the level comes from the newest one, so -80 is passed over
    // for -110.
    QTest::newRow("newest reply wins") << "RSSI: -80 dBm\r\nRSSI: -110 dBm\r\n" << -110;
    QTest::newRow("minus in an earlier reply ignored") << "ERR -5\r\n-97 dBm\r\n" << -97;
    QTest::newRow("last minus on the line") << "T-1 -97 dBm" << -97;
    QTest::newRow("minus after the unit ignored") << "-70 dBm -5" << -70;
    QTest::newRow("text ends right after a later minus") << "-70 dBm\r\n-" << -70;
    QTest::newRow("reply split, level on its own line") << "Level \r\n-99 dBm\r\n" << -99;
    // A bare CR ends a line as CRLF does, so "-99 dBm" stands on its own line and "-10" is not
    // read.
    QTest::newRow("lone CR splits lines") << "-10\r-99 dBm" << -99;
    // -0.5 ties between -1 and 0; the even neighbour is 0.
    QTest::newRow("rounds to zero") << "-.5 dBm" << 0;

    // These rows need the minus, its number and "dBm" on one line of the newest reply; any split
    // or missing piece yields nothing.
    QTest::newRow("minus only on an older line") << "T-1\r\n97 dBm\r\n" << kNothing;
    QTest::newRow("newest has no minus, older does") << "-80 dBm\r\n110 dBm" << kNothing;
    QTest::newRow("reply split, minus on the line before") << "-10\r\n5 dBm\r\n" << kNothing;
    QTest::newRow("line break right before unit") << "-9\r\n dBm" << kNothing;
    QTest::newRow("minus with no digit") << "- dBm" << kNothing;
    QTest::newRow("minus then letter") << "-x9 dBm" << kNothing;
    QTest::newRow("minus touching unit") << "-dBm" << kNothing;
    QTest::newRow("no unit") << "no level\r\n" << kNothing;
    QTest::newRow("unit case matters") << "-60 DBM" << kNothing;
    QTest::newRow("unit at start") << "dBm -60" << kNothing;
    QTest::newRow("text ends right after minus, no unit") << "RSSI -" << kNothing;
    // "-1E9" fits in the four characters read but is far beyond int16, so no reading.
    QTest::newRow("out of 16 bits") << "-1E9 dBm" << kNothing;
    QTest::newRow("empty") << QString() << kNothing;
}

void TestLevelParse::parseLevel()
{
    QFETCH(QString, pane);
    QFETCH(int, level);

    const std::optional<std::int16_t> got = level::parseLevel(pane);
    if (level == kNothing) {
        // On failure the message shows the value that was parsed when none was expected.
        QVERIFY2(!got, qPrintable(QString::number(got.value_or(0))));
    } else {
        QVERIFY(got);
        // Widened to int so both sides of the comparison have the same type.
        QCOMPARE(int(*got), level);
    }
}

void TestLevelParse::barLookFor_data()
{
    QTest::addColumn<int>("rssi");
    QTest::addColumn<level::BarLook>("look");

    // Thresholds: -93 and above is three green, -94 down to -105 two yellow, -106 and below one
    // red.
    QTest::newRow("-92") << -92 << level::BarLook::ThreeGreen;
    QTest::newRow("-93") << -93 << level::BarLook::ThreeGreen;
    QTest::newRow("-94") << -94 << level::BarLook::TwoYellow;
    QTest::newRow("-105") << -105 << level::BarLook::TwoYellow;
    QTest::newRow("-106") << -106 << level::BarLook::OneRed;
    QTest::newRow("-118") << -118 << level::BarLook::OneRed;
    QTest::newRow("0") << 0 << level::BarLook::ThreeGreen;
    // 16-bit arithmetic would wrap these to the wrong end.
    QTest::newRow("32767") << 32767 << level::BarLook::ThreeGreen;
    QTest::newRow("-32768") << -32768 << level::BarLook::OneRed;
}

void TestLevelParse::barLookFor()
{
    QFETCH(int, rssi);
    QFETCH(level::BarLook, look);
    // Every row's rssi fits in int16, so the narrowing cast keeps its value; 32767 and -32768 are
    // the int16 limits.
    QCOMPARE(level::barLookFor(std::int16_t(rssi)), look);
}

void TestLevelParse::replyToBar_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<level::BarLook>("look");

    // Each pane starts with the echoed command line; the level must still be found on the reply
    // line after it.
    QTest::newRow("-93 dBm") << "AT+RSSI\r\n-93 dBm\r\n" << level::BarLook::ThreeGreen;
    QTest::newRow("-94 dBm") << "AT+RSSI\r\n-94 dBm\r\n" << level::BarLook::TwoYellow;
    QTest::newRow("-105 dBm") << "AT+RSSI\r\n-105 dBm\r\n" << level::BarLook::TwoYellow;
    QTest::newRow("-106 dBm") << "AT+RSSI\r\n-106 dBm\r\n" << level::BarLook::OneRed;
}

void TestLevelParse::replyToBar()
{
    QFETCH(QString, pane);
    QFETCH(level::BarLook, look);

    // Chains the parser into the bar choice, the same two steps a reply goes through in the
    // window.
    const std::optional<std::int16_t> level = level::parseLevel(pane);
    QVERIFY(level);
    QCOMPARE(level::barLookFor(*level), look);
}

QTEST_APPLESS_MAIN(TestLevelParse)
#include "test_level_parse.moc"
