#pragma once
// How the tool reads a number out of a text: the port number typed or picked
// in the COM port list, and the signal level in a modem reply.

#include <QStringView>
#include <cstdint>
#include <optional>

namespace numeric {

struct Reading {
    double value = 0.0;   // 0 when no digit was read
    bool hadDigit = false; // whether the number read held at least one digit
};

// Blanks, tabs and line feeds are skipped wherever they stand; then the
// longest leading decimal number is read: optional sign, digits with at most
// one full stop, optional exponent (E or D, either case, optional sign,
// digits). Anything else, a carriage return included, ends the number.
Reading read(QStringView text);

// read(text).value
double numericValue(QStringView text);

// Round to the nearest whole number, halves to the even one; nothing when the
// result does not fit a signed 16-bit integer (or the value is not finite).
std::optional<std::int16_t> toInt16(double value);

} // namespace numeric
