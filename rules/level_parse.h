#pragma once
// The one place the tool interprets a modem reply: the level in dBm.

#include <QString>
#include <cstdint>
#include <optional>

namespace level {

// The level of the newest "dBm" in the pane: its number starts at the last
// "-" before that "dBm" on the same line, and the four characters from that
// minus sign are read as a number and rounded to 16 bits. Nothing when there
// is no "dBm", no "-" before it on its line, no digit in the number read, or
// a value that does not fit 16 bits.
std::optional<std::int16_t> parseLevel(const QString& paneText);

enum class BarLook { OneRed, TwoYellow, ThreeGreen };

// (rssi + 118) * 2: 50 and up three green, 26 to 49 two yellow, else one red.
BarLook barLookFor(std::int16_t rssi);

} // namespace level
