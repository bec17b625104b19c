#include "rules/tick_arith.h"

namespace ticks {

// Signed overflow is undefined in C++, so the sums run on unsigned values and
// only the result is read back as signed (two's complement since C++20).
std::int32_t wrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

bool pauseIsOver(std::int32_t remaining, std::int32_t interval)
{
    // Same sign: the clock has gone back past the start (remaining grew
    // beyond the interval). Different signs or x == 0: the deadline passed.
    const std::int32_t x = remaining ^ interval;
    if (x > 0)
        return remaining > interval;
    return remaining < 0;
}

} // namespace ticks
