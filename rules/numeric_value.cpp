#include "rules/numeric_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace numeric {

namespace {

bool isSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c)
{
    // ASCII only: other scripts' digits are not part of a number here.
    return c >= u'0' && c <= u'9';
}

// Walks the text, passing over blanks, tabs and line feeds between any two
// characters of the number.
class Scanner {
public:
    explicit Scanner(QStringView text) : m_text(text) { skip(); }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    void advance()
    {
        ++m_pos;
        skip();
    }
    qsizetype pos() const { return m_pos; }
    void rewind(qsizetype pos) { m_pos = pos; }

private:
    void skip()
    {
        while (m_pos < m_text.size() && isSkipped(m_text[m_pos]))
            ++m_pos;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// from_chars reports a range error without a value; the sign of the decimal
// magnitude tells an overflow from an underflow.
double outOfRange(bool negative, long long leadExponent)
{
    const double magnitude = leadExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

} // namespace

Reading read(QStringView text)
{
    Scanner s(text);
    // The number is rebuilt as plain ASCII so that the conversion never
    // depends on the locale.
    std::string clean;
    bool negative = false;

    if (s.peek() == u'+' || s.peek() == u'-') {
        negative = s.peek() == u'-';
        s.advance();
    }

    bool hadDigit = false;
    bool seenNonZero = false;
    qsizetype intDigits = 0;
    while (isDigit(s.peek())) {
        const char d = char(s.peek().unicode());
        if (d != '0' || seenNonZero) {
            seenNonZero = true;
            ++intDigits;
        }
        clean += d;
        hadDigit = true;
        s.advance();
    }
    if (clean.empty())
        clean += '0';
    // Decimal exponent of the first significant digit, counting from the
    // decimal point, used only when the value is out of double's range.
    long long leadExponent = intDigits;

    if (s.peek() == u'.') {
        s.advance();
        clean += '.';
        while (isDigit(s.peek())) {
            const char d = char(s.peek().unicode());
            if (!seenNonZero) {
                if (d == '0')
                    --leadExponent;
                else
                    seenNonZero = true;
            }
            clean += d;
            hadDigit = true;
            s.advance();
        }
    }

    if (!hadDigit)
        return {};

    const QChar e = s.peek();
    if (e == u'E' || e == u'e' || e == u'D' || e == u'd') {
        const qsizetype mark = s.pos();
        std::string exponent = "e";
        s.advance();
        bool expNegative = false;
        if (s.peek() == u'+' || s.peek() == u'-') {
            expNegative = s.peek() == u'-';
            if (expNegative)
                exponent += '-';
            s.advance();
        }
        long long expValue = 0;
        bool expDigit = false;
        while (isDigit(s.peek())) {
            const int d = s.peek().unicode() - '0';
            // Saturate: past this the value is out of range either way.
            if (expValue < 1'000'000'000)
                expValue = expValue * 10 + d;
            exponent += char('0' + d);
            expDigit = true;
            s.advance();
        }
        if (expDigit) {
            clean += exponent;
            leadExponent += expNegative ? -expValue : expValue;
        } else {
            s.rewind(mark);
        }
    }

    double value = 0.0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return {outOfRange(negative, leadExponent), true};
    if (result.ec != std::errc())
        return {0.0, true};
    return {negative ? -value : value, true};
}

double numericValue(QStringView text)
{
    return read(text).value;
}

std::optional<std::int16_t> toInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Well outside the range: reject before any arithmetic can lose it.
    if (value < -32769.0 || value > 32768.0)
        return std::nullopt;

    // Not std::nearbyint: the result must not follow the FPU rounding mode.
    const double below = std::floor(value);
    const double fraction = value - below; // exact for doubles in this range
    double rounded = below;
    if (fraction > 0.5)
        rounded = below + 1.0;
    else if (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)
        rounded = below + 1.0;

    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace numeric
