#include "rules/level_parse.h"

#include "rules/numeric_value.h"

namespace level {

std::optional<std::int16_t> parseLevel(const QString& paneText)
{
    // Only the newest reply counts: an older one would show a stale level.
    const qsizetype unit = paneText.lastIndexOf(QLatin1String("dBm"), -1, Qt::CaseSensitive);
    if (unit <= 0)
        return std::nullopt;

    qsizetype lineStart = 0;
    for (qsizetype i = unit - 1; i >= 0; --i) {
        if (paneText[i] == u'\r' || paneText[i] == u'\n') {
            lineStart = i + 1;
            break;
        }
    }

    qsizetype minus = -1;
    for (qsizetype i = unit - 1; i >= lineStart; --i) {
        if (paneText[i] == u'-') {
            minus = i;
            break;
        }
    }
    if (minus < 0)
        return std::nullopt;

    // A minus with no digit after it is no reading, not a level of 0.
    const numeric::Reading reading = numeric::read(QStringView(paneText).mid(minus, 4));
    if (!reading.hadDigit)
        return std::nullopt;
    return numeric::toInt16(reading.value);
}

BarLook barLookFor(std::int16_t rssi)
{
    const std::int32_t level = (std::int32_t(rssi) + 118) * 2;
    if (level >= 50)
        return BarLook::ThreeGreen;
    if (level >= 26)
        return BarLook::TwoYellow;
    return BarLook::OneRed;
}

} // namespace level
