// The wait's tick arithmetic against 64-bit arithmetic, and its time-out
// test against what a pause means: with the deadline at start + interval,
// the pause is over once more than the interval has passed, or as soon as the
// clock has gone back; for a negative interval (never used by the tool) the
// rule reads as: over while interval <= remaining < 0.

#include "harness.h"
#include "rules/tick_arith.h"

#include <cstdint>

namespace {

constexpr std::int64_t kWrap = std::int64_t(1) << 32;

std::int32_t wrapped(std::int64_t v)
{
    v %= kWrap;
    if (v < 0)
        v += kWrap;
    return std::int32_t(v >= kWrap / 2 ? v - kWrap : v);
}

bool overByMeaning(std::int32_t remaining, std::int32_t interval)
{
    if (interval >= 0)
        return remaining < 0 || remaining > interval;
    return remaining >= interval && remaining < 0;
}

void checkArithmetic(std::int32_t a, std::int32_t b)
{
    const auto call = [&](const char* name) {
        return [=] { return QStringLiteral("%1(%2, %3)").arg(QLatin1String(name)).arg(a).arg(b); };
    };
    fuzz::require(ticks::wrapAdd(a, b) == wrapped(std::int64_t(a) + b), call("wrapAdd"));
    fuzz::require(ticks::wrapSub(a, b) == wrapped(std::int64_t(a) - b), call("wrapSub"));
    fuzz::require(ticks::pauseIsOver(a, b) == overByMeaning(a, b), call("pauseIsOver"));
}

// A pause of `interval` from `start`, looked at after `elapsed` ms, or after
// the clock went back by `back` ms.
void checkPause(std::int32_t start, std::int32_t interval, std::uint32_t elapsed, std::uint32_t back)
{
    const std::int32_t deadline = ticks::wrapAdd(start, interval);
    const std::int32_t now = ticks::wrapAdd(start, std::int32_t(elapsed));
    const auto call = [=](const char* when, std::uint32_t ms) {
        return [=] {
            return QStringLiteral("pauseIsOver %1 (start %2, interval %3)")
                .arg(QString::fromLatin1(when).arg(ms))
                .arg(start)
                .arg(interval);
        };
    };
    fuzz::require(ticks::pauseIsOver(ticks::wrapSub(deadline, now), interval)
                      == (elapsed > std::uint32_t(interval)),
                  call("after %1 ms", elapsed));
    if (back > 0) {
        const std::int32_t earlier = ticks::wrapSub(start, std::int32_t(back));
        fuzz::require(ticks::pauseIsOver(ticks::wrapSub(deadline, earlier), interval),
                      call("with the clock %1 ms back", back));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const auto a = std::int32_t(in.word());
    const auto b = std::int32_t(in.word());
    checkArithmetic(a, b);

    // Intervals the tool uses are 0 to INT32_MAX; the time looked at stays
    // within what the 32-bit difference can tell apart.
    const std::int32_t interval = b & INT32_MAX;
    const std::uint32_t elapsed = in.word() & INT32_MAX;
    const std::uint32_t back = in.word() % (std::uint32_t(INT32_MAX - interval) + 1);
    checkPause(a, interval, elapsed, back);
    return 0;
}
