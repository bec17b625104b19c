#pragma once
// 32-bit tick arithmetic of the wait: every sum and difference wraps.

#include <cstdint>

namespace ticks {

std::int32_t wrapAdd(std::int32_t a, std::int32_t b);
std::int32_t wrapSub(std::int32_t a, std::int32_t b);

// The time-out test of the wait: with x = remaining XOR interval, when x > 0
// the pause is over if remaining > interval, otherwise if remaining < 0.
bool pauseIsOver(std::int32_t remaining, std::int32_t interval);

} // namespace ticks
