#pragma once
// What the wait needs from the system, in portable form: a 32-bit tick count,
// a sleep that ends when window events arrive, and the step that dispatches
// pending window events. Tests may replace any of them.

#include <cstdint>
#include <functional>

namespace platform {

// What the system wait returns when its time ran out.
inline constexpr std::int32_t kWaitTimeout = 258;
// Wake on any kind of window input.
inline constexpr std::uint32_t kAllInput = 0xFF;

// Milliseconds since an arbitrary start, on a monotonic clock, as a 32-bit
// count that wraps from 2^32 - 1 to 0.
std::uint32_t tickCount();

// Sleeps until window events arrive or `milliseconds` run out (-1: no limit).
// Returns `count` when events arrived, kWaitTimeout on time-out, -1 on failure.
// Never polls.
std::int32_t waitForMessages(std::int32_t count, const std::int32_t* handles, std::int32_t waitAll,
                             std::int32_t milliseconds, std::uint32_t wakeMask);

// Runs every window event that is pending now, without waiting.
void dispatchPendingEvents();

// Test seams: each replacement stays until it is reset with an empty function.
void setTickSource(std::function<std::uint32_t()> source);
void setSystemWait(std::function<std::int32_t(std::int32_t, const std::int32_t*, std::int32_t,
                                              std::int32_t, std::uint32_t)> wait);
void setDispatcher(std::function<void()> dispatch);

} // namespace platform
