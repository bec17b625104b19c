// The level read out of the pane and the bar it shows, against a reference:
// the line of the last "dBm", its last minus sign, the four characters from
// there read as the number reference, rounded by the rounding reference; the
// bar from the level's own thresholds rather than the doubled sum.

#include "harness.h"
#include "reference.h"
#include "rules/level_parse.h"

namespace {

std::optional<int> referenceLevel(const QString& pane)
{
    const qsizetype unit = pane.lastIndexOf(QStringLiteral("dBm"));
    if (unit < 0)
        return std::nullopt;
    const QString before = pane.left(unit);
    const qsizetype lineStart = qMax(before.lastIndexOf(u'\r'), before.lastIndexOf(u'\n')) + 1;
    const qsizetype minus = before.lastIndexOf(u'-');
    if (minus < lineStart)
        return std::nullopt;
    const reference::Reading reading = reference::read(pane.mid(minus, 4));
    if (!reading.hadDigit)
        return std::nullopt;
    return reference::roundHalfEven16(reading.value);
}

const char* barName(level::BarLook look)
{
    switch (look) {
    case level::BarLook::OneRed:
        return "one red";
    case level::BarLook::TwoYellow:
        return "two yellow";
    case level::BarLook::ThreeGreen:
        return "three green";
    }
    return "none";
}

// -93 dBm and up is a strong signal, -105 to -94 a fair one.
void checkBar(std::int16_t rssi)
{
    const level::BarLook want = rssi >= -93    ? level::BarLook::ThreeGreen
                                : rssi >= -105 ? level::BarLook::TwoYellow
                                               : level::BarLook::OneRed;
    const level::BarLook got = level::barLookFor(rssi);
    fuzz::require(got == want, [&] {
        return QStringLiteral("barLookFor(%1) gave %2, expected %3")
            .arg(rssi)
            .arg(QLatin1String(barName(got)), QLatin1String(barName(want)));
    });
}

} // namespace

// The bar has only 65536 inputs: all of them are checked once, up front.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (int rssi = -32768; rssi <= 32767; ++rssi)
        checkBar(std::int16_t(rssi));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString pane = fuzz::Input(data, size).rest();
    const std::optional<std::int16_t> got = level::parseLevel(pane);
    fuzz::requireSame(got, referenceLevel(pane),
                      [&] { return QStringLiteral("parseLevel(%1)").arg(fuzz::shown(pane)); });
    if (got)
        checkBar(*got);
    return 0;
}
