#pragma once
// When waiting input is reported: after a short quiet time on the line, but
// never later than a bound under a steady stream.

namespace pacing {

// Quiet time, in ms, after which waiting input is reported: about two
// character times at the rate (10 bits a character), never below 2 ms.
int quietMs(int baud);
// Latest report, in ms after the first waiting byte under a steady stream:
// about 32 character times, never below 20 ms.
int latestMs(int baud);

} // namespace pacing
