/*
 * Waits up to 2 s for n bytes, runs the loop 60 ms more, then returns all that was received.
 */
#include "support/line_record.h"

#include "support/event_wait.h"

QByteArray lineAfter(ModemSim& sim, int n)
{
    sim.waitForBytes(n, 2000);
    testwait::runFor(60);
    return sim.received();
}

qint64 msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}
