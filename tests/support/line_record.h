#pragma once
// Reading what the simulated modem got on the line.

#include "sim/modem_sim.h"

#include <QByteArray>
#include <chrono>

// Everything on the line once `n` bytes have come and the line then stays quiet.
QByteArray lineAfter(ModemSim& sim, int n);

qint64 msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b);
