/*
 * Checks that both the private settings folder and the simulated modem came up, and says so on
 * stderr when they did not.
 */
#include "simulated_modem.h"

#include <cstdio>

namespace bench {

bool SimulatedModem::ready() const
{
    if (home.isValid() && sim.isValid())
        return true;
    std::fprintf(stderr, "no pseudo-terminal\n");
    return false;
}

} // namespace bench
