// How a number is read out of a text, and its rounding to 16 bits.

#include "rules/numeric_value.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {
// Expected 16-bit result; kFails when the conversion must give nothing.
constexpr int kFails = 99999;
} // namespace

// Data-driven QtTest cases: each *_data slot fills a table and the slot of the same name runs once
// per row, reading each column with QFETCH.
class TestNumericValue : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void toInt16_data();
    void toInt16();
};

// Each row gives the text, the double read should yield, whether a digit was seen, and what
// toInt16 makes of that double, or kFails. The rows show that blanks, tabs and line feeds are
// passed over, even between digits or after a sign, while a carriage return stops the read; d or D
// serves as the exponent letter, and an exponent letter or sign with no digits after it is
// dropped, so "1E+" gives 1.
void TestNumericValue::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("hadDigit");
    QTest::addColumn<int>("int16");

    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("plain") << "5" << 5.0 << true << 5;
    QTest::newRow("leading blank") << " 5" << 5.0 << true << 5;
    QTest::newRow("leading blanks") << " 1000" << 1000.0 << true << 1000;
    QTest::newRow("letters first") << "COM5" << 0.0 << false << 0;
    QTest::newRow("empty") << "" << 0.0 << false << 0;
    QTest::newRow("blanks only") << " \t\n" << 0.0 << false << 0;
    // Halves round to even, so 2.5 gives 2 while 3.5 in the next row gives 4.
    QTest::newRow("half to even down") << "2.5" << 2.5 << true << 2;
    QTest::newRow("half to even up") << "3.5" << 3.5 << true << 4;
    QTest::newRow("negative half") << "-8.5" << -8.5 << true << -8;
    QTest::newRow("exponent E") << "1E3" << 1000.0 << true << 1000;
    QTest::newRow("exponent d") << "1d2" << 100.0 << true << 100;
    QTest::newRow("exponent negative") << "25e-1" << 2.5 << true << 2;
    QTest::newRow("exponent plus") << "1D+2" << 100.0 << true << 100;
    QTest::newRow("trailing letter") << "  7x" << 7.0 << true << 7;
    // 40000 reads as an ordinary double but lies outside -32768..32767, so no 16-bit value may
    // come back.
    QTest::newRow("too big for 16 bits") << "40000" << 40000.0 << true << kFails;
    QTest::newRow("exponent too big for 16 bits") << "1E9" << 1e9 << true << kFails;
    QTest::newRow("beyond double") << "1e999" << inf << true << kFails;
    QTest::newRow("beyond double negative") << "-1e999" << -inf << true << kFails;
    // Four hundred nines overflow a double to infinity, yet a digit was seen, so hadDigit stays
    // true.
    QTest::newRow("many digits beyond double") << QString(400, u'9') << inf << true << kFails;
    // Underflow gives 0 rather than failing, and 0 fits in 16 bits.
    QTest::newRow("below double") << "1e-999" << 0.0 << true << 0;
    QTest::newRow("tiny fraction") << "0." + QString(400, u'0') + "1" << 0.0 << true << 0;
    QTest::newRow("tab and line feed between digits") << "\t1\n2" << 12.0 << true << 12;
    QTest::newRow("blank between digits") << " 1 2" << 12.0 << true << 12;
    QTest::newRow("blank after sign") << "- 8" << -8.0 << true << -8;
    QTest::newRow("blank inside exponent") << "1 e - 2" << 0.01 << true << 0;
    QTest::newRow("carriage return ends") << "-9\r3" << -9.0 << true << -9;
    // A leading carriage return ends the read before any digit, so "\r5" yields nothing.
    QTest::newRow("carriage return first") << "\r5" << 0.0 << false << 0;
    QTest::newRow("plus sign") << "+7" << 7.0 << true << 7;
    QTest::newRow("two signs") << "--5" << 0.0 << false << 0;
    QTest::newRow("second full stop ends") << "1.2.3" << 1.2 << true << 1;
    QTest::newRow("negative level") << "-118" << -118.0 << true << -118;
    QTest::newRow("exponent letter alone") << "1E" << 1.0 << true << 1;
    QTest::newRow("exponent sign alone") << "1E+" << 1.0 << true << 1;
    QTest::newRow("exponent letter then text") << "2dBm" << 2.0 << true << 2;
    QTest::newRow("no integer part") << ".5" << 0.5 << true << 0;
    QTest::newRow("sign and fraction") << "-.5" << -0.5 << true << 0;
    QTest::newRow("no fraction digits") << "5." << 5.0 << true << 5;
    QTest::newRow("full stop alone") << "." << 0.0 << false << 0;
    QTest::newRow("sign alone") << "-" << 0.0 << false << 0;
    QTest::newRow("exponent without mantissa") << ".E3" << 0.0 << false << 0;
    QTest::newRow("comma is no decimal point") << "1,5" << 1.0 << true << 1;
    QTest::newRow("leading zeros") << "000000000000000000000012" << 12.0 << true << 12;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0663") << 0.0 << false << 0;
    QTest::newRow("no-break space not passed over")
        << QString::fromUtf8("\u00a05") << 0.0 << false << 0;
    QTest::newRow("16-bit edges") << "-32768" << -32768.0 << true << -32768;
    // 32767.5 is a tie, and rounding to even gives 32768, one past the top, so it fails.
    QTest::newRow("just past 16 bits") << "32767.5" << 32767.5 << true << kFails;
}

// Checks read's value and hadDigit, then that numericValue gives the same value, then that toInt16
// of that value matches the row.
void TestNumericValue::read()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, hadDigit);
    QFETCH(int, int16);

    const numeric::Reading r = numeric::read(text);
    QCOMPARE(r.hadDigit, hadDigit);
    // Rows that expect infinity are compared with ==, and the value actually read is printed if
    // they differ.
    if (std::isinf(value))
        QVERIFY2(r.value == value, qPrintable(QString::number(r.value)));
    else
        QCOMPARE(r.value, value);
    QCOMPARE(numeric::numericValue(text), r.value);

    const std::optional<std::int16_t> n = numeric::toInt16(r.value);
    // The kFails marker means the optional must be empty; if a value came back, the message shows
    // it.
    if (int16 == kFails) {
        QVERIFY2(!n, qPrintable(QString::number(n.value_or(0))));
    } else {
        QVERIFY(n);
        QCOMPARE(int(*n), int16);
    }
}

// Rows for rounding and range on their own. For example, -32768.5 ties to even -32768 and stays in
// range, while -32768.6 rounds to -32769 and fails; NaN and both infinities must also fail.
void TestNumericValue::toInt16_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("2.5") << 2.5 << 2;
    // Values just either side of a half show that only an exact tie goes to even.
    QTest::newRow("below half") << 2.4999999 << 2;
    QTest::newRow("above half") << 2.5000001 << 3;
    QTest::newRow("negative above half") << -7.6 << -8;
    QTest::newRow("top") << 32767.0 << 32767;
    // A value above the top that rounds down to 32767 still succeeds; only the rounded result must
    // be in range.
    QTest::newRow("top rounds down into range") << 32767.4 << 32767;
    QTest::newRow("top half fails") << 32767.5 << kFails;
    QTest::newRow("bottom") << -32768.0 << -32768;
    QTest::newRow("bottom half is even") << -32768.5 << -32768;
    QTest::newRow("bottom rounds out") << -32768.6 << kFails;
    QTest::newRow("one past bottom") << -32769.0 << kFails;
    QTest::newRow("huge") << 1e300 << kFails;
    QTest::newRow("huge negative") << -1e300 << kFails;
    QTest::newRow("infinity") << inf << kFails;
    QTest::newRow("-infinity") << -inf << kFails;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << kFails;
    // Negative zero must give plain 0.
    QTest::newRow("negative zero") << -0.0 << 0;
}

void TestNumericValue::toInt16()
{
    QFETCH(double, value);
    QFETCH(int, expected);

    // Same check as in read(), but on doubles given directly rather than ones read from text.
    const std::optional<std::int16_t> n = numeric::toInt16(value);
    if (expected == kFails) {
        QVERIFY2(!n, qPrintable(QString::number(n.value_or(0))));
    } else {
        QVERIFY(n);
        QCOMPARE(int(*n), expected);
    }
}

// QTEST_APPLESS_MAIN runs the tests with no QApplication object, because these cases need no
// widgets or event loop.
QTEST_APPLESS_MAIN(TestNumericValue)
#include "test_numeric_value.moc"
