/*
 * Works out expected answers another way than the rules do. read keeps an optional sign, digits
 * and a fraction as ASCII and lets strtod convert them. roundHalfEven16 rounds by printing the
 * exact decimal expansion and looking at its digits, not by floating-point rounding.
 */
#include "reference.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace reference {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isExponentLetter(char16_t c)
{
    return c == u'e' || c == u'E' || c == u'd' || c == u'D';
}

} // namespace

Reading read(const QString& text)
{
    std::u16string s;
    for (const QChar c : text) {
        // Only these three are dropped; CR and other blanks stay and end the number.
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c.unicode();
    }
    s += u'\0'; // so that looking one past the number needs no bounds check

    std::string number;
    std::size_t i = 0;
    if (s[i] == u'+' || s[i] == u'-')
        number += char(s[i++]);
    std::size_t digits = 0;
    for (; isDigit(s[i]); ++i, ++digits)
        number += char(s[i]);
    if (s[i] == u'.') {
        number += '.';
        for (++i; isDigit(s[i]); ++i, ++digits)
            number += char(s[i]);
    }
    // A sign or point without a digit, as in "-.", reads as nothing.
    if (digits == 0)
        return {};

    if (isExponentLetter(s[i])) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (s[j] == u'+' || s[j] == u'-')
            exponent += char(s[j++]);
        // An exponent letter without digits, as in "5e+", is left out, so strtod sees only "5".
        if (isDigit(s[j])) {
            for (; isDigit(s[j]); ++j)
                exponent += char(s[j]);
            number += exponent;
        }
    }
    return {true, std::strtod(number.c_str(), nullptr)};
}

std::optional<int> roundHalfEven16(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e6)
        return std::nullopt;

    // Below 1e6 a double has at most 1074 digits after the point, and glibc
    // prints them all exactly.
    char digits[1200];
    std::snprintf(digits, sizeof digits, "%.1100f", std::fabs(value));
    const char* point = digits;
    long whole = 0;
    for (; *point != '.'; ++point)
        whole = whole * 10 + (*point - '0');

    const char first = point[1];
    bool restNonZero = false;
    for (const char* p = point + 2; *p; ++p)
        restNonZero = restNonZero || *p != '0';

    // Up when the first dropped digit is above 5, or is 5 with more after it, or is exactly 5 on
    // an odd whole part: 2.5 gives 2 and 3.5 gives 4.
    if (first > '5' || (first == '5' && restNonZero) || (first == '5' && whole % 2 == 1))
        ++whole;
    // Rounding works on the magnitude and the sign goes back after, so -2.5 gives -2.
    const long rounded = std::signbit(value) ? -whole : whole;
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return int(rounded);
}

} // namespace reference
