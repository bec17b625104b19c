/*
 * Pauses for interval milliseconds while window events keep being dispatched. A deadline is taken
 * from the tick count, and each system wait sleeps only for what is left of it. The pause returns
 * on time-out or on any wake other than arriving events.
 */
#include "link/module1.h"

#include "link/system_wait.h"
#include "link/tick_arith.h"

namespace Module1 {

std::int32_t WaitWithMessages(const std::int32_t& interval, const std::int32_t& handleSlot,
                              const std::int32_t& handleCount)
{
    std::int32_t deadline = 0;
    // Stays -1, meaning no limit, when interval is -1.
    std::int32_t remaining = -1;
    if (interval != -1)
        deadline = ticks::wrapAdd(static_cast<std::int32_t>(sysapi::GetTickCount()), interval);

    for (;;) {
        if (interval != -1) {
            remaining = ticks::wrapSub(deadline, static_cast<std::int32_t>(sysapi::GetTickCount()));
            if (ticks::pauseIsOver(remaining, interval))
                return WAIT_TIMEOUT;
        }
        const std::int32_t result = sysapi::MsgWaitForMultipleObjects(
            handleCount, &handleSlot, 0, remaining, sysapi::QS_ALLINPUT_LOW);
        // Whatever woke the wait, the window gets to catch up before we decide.
        sysapi::DispatchPendingEvents();
        // A result equal to the count means events arrived, so the wait resumes.
        if (result != handleCount)
            return result;
    }
}

} // namespace Module1
