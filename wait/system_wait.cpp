#include "wait/system_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <climits>

namespace platform {

namespace {

constexpr std::int32_t kWaitFailed = -1;

using TickSource = std::function<std::uint32_t()>;
using SystemWait = std::function<std::int32_t(std::int32_t, const std::int32_t*, std::int32_t,
                                              std::int32_t, std::uint32_t)>;
using Dispatcher = std::function<void()>;

TickSource& tickSource()
{
    static TickSource source;
    return source;
}

SystemWait& systemWait()
{
    static SystemWait wait;
    return wait;
}

Dispatcher& dispatcher()
{
    static Dispatcher dispatch;
    return dispatch;
}

std::uint32_t realTickCount()
{
    // steady_clock is the clock Qt's timers run on, so a wake timer and the
    // tick count agree on when a deadline has come.
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms); // keeps the low 32 bits
}

// A negative time other than -1 is a huge unsigned count of milliseconds to
// the system; a Qt timer holds at most INT_MAX.
int timerInterval(std::int32_t milliseconds)
{
    if (milliseconds >= 0)
        return milliseconds;
    const std::uint32_t asUnsigned = static_cast<std::uint32_t>(milliseconds);
    return asUnsigned > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(asUnsigned);
}

std::int32_t realSystemWait(std::int32_t count, const std::int32_t* /*handles*/,
                            std::int32_t /*waitAll*/, std::int32_t milliseconds,
                            std::uint32_t /*wakeMask*/)
{
    // Only window events can wake this wait; there are no handles to wait on.
    if (count != 0)
        return kWaitFailed;
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    if (events == nullptr)
        return kWaitFailed;

    if (milliseconds == 0) {
        events->processEvents(QEventLoop::AllEvents);
        return kWaitTimeout;
    }

    // The flag belongs to this call alone: a nested wait started by a handler
    // below has its own timer and cannot set it.
    bool timedOut = false;
    QTimer wake;
    if (milliseconds != -1) {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wake, &QTimer::timeout, [&timedOut] { timedOut = true; });
        wake.start(timerInterval(milliseconds));
    }
    // Blocks in the system until some event source fires, then runs what woke it.
    events->processEvents(QEventLoop::WaitForMoreEvents);
    return timedOut ? kWaitTimeout : count;
}

void realDispatch()
{
    if (QAbstractEventDispatcher::instance() == nullptr)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

} // namespace

std::uint32_t tickCount()
{
    const TickSource& source = tickSource();
    return source ? source() : realTickCount();
}

std::int32_t waitForMessages(std::int32_t count, const std::int32_t* handles, std::int32_t waitAll,
                             std::int32_t milliseconds, std::uint32_t wakeMask)
{
    const SystemWait& wait = systemWait();
    if (wait)
        return wait(count, handles, waitAll, milliseconds, wakeMask);
    return realSystemWait(count, handles, waitAll, milliseconds, wakeMask);
}

void dispatchPendingEvents()
{
    const Dispatcher& dispatch = dispatcher();
    if (dispatch)
        dispatch();
    else
        realDispatch();
}

void setTickSource(std::function<std::uint32_t()> source)
{
    tickSource() = std::move(source);
}

void setSystemWait(std::function<std::int32_t(std::int32_t, const std::int32_t*, std::int32_t,
                                              std::int32_t, std::uint32_t)> wait)
{
    systemWait() = std::move(wait);
}

void setDispatcher(std::function<void()> dispatch)
{
    dispatcher() = std::move(dispatch);
}

} // namespace platform
