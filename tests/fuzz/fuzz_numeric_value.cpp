// The number read out of a text, and its rounding to 16 bits, against the
// references: the same value and digit flag as the C library finds after the
// blanks are taken out, and the 16-bit result a round half to even of the
// value's exact decimal expansion, refused when it does not fit.

#include "harness.h"
#include "reference.h"
#include "rules/numeric_value.h"

#include <cmath>
#include <cstring>

namespace {

QString number(double v)
{
    return QString::number(v, 'g', 17);
}

void checkRounding(double value)
{
    fuzz::requireSame(numeric::toInt16(value), reference::roundHalfEven16(value),
                      [&] { return QStringLiteral("toInt16(%1)").arg(number(value)); });
}

void checkReading(const QString& text)
{
    const numeric::Reading got = numeric::read(text);
    const reference::Reading want = reference::read(text);
    const bool same = got.hadDigit == want.hadDigit && got.value == want.value
                      && std::signbit(got.value) == std::signbit(want.value);
    fuzz::require(same, [&] {
        return QStringLiteral("read(%1) gave %2 (digit %3), expected %4 (digit %5)")
            .arg(fuzz::shown(text), number(got.value))
            .arg(got.hadDigit)
            .arg(number(want.value))
            .arg(want.hadDigit);
    });
    fuzz::require(numeric::numericValue(text) == got.value, [&] {
        return QStringLiteral("numericValue(%1) differs from read()").arg(fuzz::shown(text));
    });
    checkRounding(got.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first eight bytes also stand for any double at all, NaN, infinity
    // and the values next to the 16-bit edges included.
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        checkRounding(value);
    }
    checkReading(fuzz::Input(data, size).rest());
    return 0;
}
