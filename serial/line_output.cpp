/*
 * Reports what a serial line still holds: the queued byte count and whether the transmitter is
 * busy. These come from ioctl calls unless a replacement query is installed, in which case held()
 * calls that query instead.
 */
#include "serial/line_output.h"

#include <QtGlobal>

#include <algorithm>

#ifdef Q_OS_UNIX
#  include <sys/ioctl.h>
#  include <termios.h>
#endif

namespace lineoutput {

namespace {

using Query = std::function<Held(int)>;

Query& heldQuery()
{
    // A function-local static created on first use; while it is empty, held() asks the system.
    static Query query;
    return query;
}

Held systemHeld(int handle)
{
    Held line;
#ifdef Q_OS_UNIX
    if (handle < 0)
        return line;
    int queued = 0;
    if (::ioctl(handle, TIOCOUTQ, &queued) == 0)
        line.queued = std::max(queued, 0);
#  ifdef TIOCSERGETLSR
    unsigned int status = 0;
    // A clear TIOCSER_TEMT bit means the shift register is still busy; a failed call leaves
    // transmitting false.
    line.transmitting = ::ioctl(handle, TIOCSERGETLSR, &status) == 0 && !(status & TIOCSER_TEMT);
#  endif
#else
    Q_UNUSED(handle);
#endif
    return line;
}

} // namespace

Held held(int handle)
{
    const Query& query = heldQuery();
    return query ? query(handle) : systemHeld(handle);
}

void setHeldQuery(std::function<Held(int)> query)
{
    heldQuery() = std::move(query);
}

} // namespace lineoutput
