/*
 * Pauses for a set time while keeping the window responsive: a wrapping tick deadline is fixed
 * once, each pass sleeps in the platform wait for the time left, then dispatches pending window
 * events.
 */
#include "wait/wait_with_messages.h"

#include "rules/tick_arith.h"
#include "wait/system_wait.h"

namespace waiting {

std::int32_t waitWithMessages(const std::int32_t& interval, const std::int32_t& handleSlot,
                              const std::int32_t& handleCount)
{
    std::int32_t deadline = 0;
    // Staying -1 when interval is -1 makes the system wait block with no limit.
    std::int32_t remaining = -1;
    if (interval != -1)
        deadline = ticks::wrapAdd(static_cast<std::int32_t>(platform::tickCount()), interval);

    for (;;) {
        if (interval != -1) {
            remaining = ticks::wrapSub(deadline, static_cast<std::int32_t>(platform::tickCount()));
            if (ticks::pauseIsOver(remaining, interval))
                return platform::kWaitTimeout;
        }
        const std::int32_t result = platform::waitForMessages(handleCount, &handleSlot, 0, remaining,
                                                              platform::kAllInput);
        // Whatever woke the wait, the window gets to catch up before we decide.
        platform::dispatchPendingEvents();
        // Getting count back means events woke the wait, so it loops and recomputes the time left.
        if (result != handleCount)
            return result;
    }
}

} // namespace waiting
