/*
 * Turns a baud rate into waits at ten bits per character, rounded up: two characters with at least
 * 2 ms, and 32 characters with at least 20 ms.
 */
#include "serial/receive_pacing.h"

#include <algorithm>

namespace pacing {

namespace {
int charTimesMs(int chars, int baud)
{
    const long long bits = 10LL * chars * 1000;
    const long long b = std::max(baud, 1);
    // At 9600 baud, two characters give 20000/9600, rounded up to 3 ms.
    return int(std::min<long long>((bits + b - 1) / b, 1000000));
}
} // namespace

int quietMs(int baud)
{
    return std::max(2, charTimesMs(2, baud));
}

int latestMs(int baud)
{
    return std::max(20, charTimesMs(32, baud));
}

} // namespace pacing
