#pragma once
// What a serial line still has to send, as the system tells it: the bytes in
// its output queue and whether the transmitter is still shifting one out.
// Tests may replace the query: a pseudo-terminal never holds any output.

#include <cstdint>
#include <functional>

namespace lineoutput {

struct Held {
    std::int64_t queued = 0;   // bytes the system holds for the line
    bool transmitting = false; // the last byte has not yet left; a driver that cannot tell says no
};

// For the open device behind `handle`; nothing held when the system cannot tell.
Held held(int handle);

// Test seam: the replacement stays until it is reset with an empty function.
void setHeldQuery(std::function<Held(int)> query);

} // namespace lineoutput
