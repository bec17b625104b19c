#pragma once
// The two system routines the wait relies on, in portable form, and the step
// that dispatches pending window events. Tests may replace any of them.

#include <cstdint>
#include <functional>

namespace sysapi {

inline constexpr std::uint32_t QS_ALLINPUT_LOW = 0xFF;

// Milliseconds since an arbitrary start, on a monotonic clock, as a 32-bit
// count that wraps from 2^32 - 1 to 0.
std::uint32_t GetTickCount();

// Sleeps until window events arrive or `milliseconds` run out (-1: no limit).
// Returns `count` when events arrived, 258 on time-out, -1 on failure.
// Never polls.
std::int32_t MsgWaitForMultipleObjects(std::int32_t count, const std::int32_t* handles,
                                       std::int32_t waitAll, std::int32_t milliseconds,
                                       std::uint32_t wakeMask);

// Runs every window event that is pending now, without waiting.
void DispatchPendingEvents();

// Test seams: each replacement stays until it is reset with an empty function.
void setTickSource(std::function<std::uint32_t()> source);
void setSystemWait(std::function<std::int32_t(std::int32_t, const std::int32_t*, std::int32_t,
                                              std::int32_t, std::uint32_t)> wait);
void setDispatcher(std::function<void()> dispatch);

} // namespace sysapi
