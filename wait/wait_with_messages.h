#pragma once
// The pause that keeps the window answering while a handler waits between
// the steps of a multi-step operation.

#include <cstdint>

namespace waiting {

// Waits `interval` milliseconds (-1: no limit) while dispatching window
// events. Returns platform::kWaitTimeout when the time has run out, else the
// result of the last system wait. The handle slot and count are passed to the
// system wait as they stand; every caller passes 0 and 0.
std::int32_t waitWithMessages(const std::int32_t& interval, const std::int32_t& handleSlot,
                              const std::int32_t& handleCount);

} // namespace waiting
