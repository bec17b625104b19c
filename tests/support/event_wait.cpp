/*
 * Test helpers that wait by running a real Qt event loop: for a fixed time, until a condition
 * holds, or until the next message-pumping pause of a handler; also a reading of process CPU time.
 */
#include "support/event_wait.h"

#include "wait/system_wait.h"

#include <QEventLoop>
#include <QTimer>

#include <ctime>

namespace testwait {

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()>& done, int timeoutMs, int pollMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(pollMs);
    QTimer::singleShot(timeoutMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    // Read once more after the loop, so a condition met right at the time-out still counts as met.
    return done();
}

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

InNextPause::InNextPause(std::function<void()> action)
{
    platform::setDispatcher([action] {
        const std::function<void()> run = action; // this replacement goes away next
        // Cleared before dispatching, so the action fires for this one pause only.
        platform::setDispatcher({});
        platform::dispatchPendingEvents();
        run();
    });
}

InNextPause::~InNextPause() { platform::setDispatcher({}); }

} // namespace testwait
