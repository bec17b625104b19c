#pragma once
// What every benchmark on the line starts with: a private settings folder and
// the simulated modem on port 101 under it.

#include "sim/modem_sim.h"
#include "support/temp_config_home.h"

namespace bench {

struct SimulatedModem {
    TempConfigHome home; // first: the simulator's port link goes under it
    ModemSim sim{101};
    // False, and says so, where the machine gives no pseudo-terminal.
    bool ready() const;
};

} // namespace bench
