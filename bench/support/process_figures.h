#pragma once
// What a process costs the machine, read from /proc: processor time and
// wake-ups summed over all its threads, and its resident memory.

#include <sys/types.h>

namespace bench {

struct ProcessFigures {
    double cpuSeconds = 0;   // time on a processor, all threads
    long long wakeUps = 0;   // context switches, voluntary and involuntary, all threads
    double residentMb = 0;   // VmRSS
    bool valid = false;
};

ProcessFigures processFigures(pid_t pid);

// VmRSS of this process, in MB.
double ownResidentMb();

} // namespace bench
