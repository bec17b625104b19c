#pragma once
// The pause that keeps the window answering while a handler waits between
// the steps of a multi-step operation.

#include <cstdint>

namespace Module1 {

inline constexpr std::int32_t WAIT_TIMEOUT = 258;

// Waits `interval` milliseconds (-1: no limit) while dispatching window
// events. Returns 258 when the time has run out, else the result of the last
// system wait. The handle slot and count are passed to the system wait as they
// stand; every caller passes 0 and 0.
std::int32_t WaitWithMessages(const std::int32_t& interval, const std::int32_t& handleSlot,
                              const std::int32_t& handleCount);

} // namespace Module1
