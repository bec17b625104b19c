#pragma once
// Waiting in tests without starving the code under test: the Qt event loop
// really runs (and sleeps in the system between events), unlike QTest::qWait,
// which naps 10 ms at a time and so hides timing faults.

#include <functional>

namespace testwait {

// Runs the event loop for `ms` milliseconds.
void runFor(int ms);

// Runs the event loop until `done` holds (checked every `pollMs`) or `timeoutMs`
// runs out; returns whether it holds.
bool runUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = 1);

// Processor time used by this process so far, in milliseconds.
double processCpuMs();

// Runs `action` the next time a handler paused in the message-pumping wait
// lets the window catch up: "while the handler waits", as an observed event
// rather than a guess of how long after now that will be. Disarmed when it
// goes out of scope before that.
class InNextPause {
public:
    explicit InNextPause(std::function<void()> action);
    ~InNextPause();
    InNextPause(const InNextPause&) = delete;
    InNextPause& operator=(const InNextPause&) = delete;
};

} // namespace testwait
