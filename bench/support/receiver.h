#pragma once
// The far end of the stream and idle benchmarks, run as a child process: the
// tool's window (role "tool") or the bare terminal (role "terminal"), open on
// the simulator's port. It says "ready" once open, then answers the commands
//   click   presses the button that sends a command; says "clicked"
//   report  says "report received R shown S mismatches M <line report>"
//   quit    ends the process
// where S counts the received characters the view holds after their event
// and M the receive events after which the tool's pane text is not what the
// pane rule gives.

#include <QString>

#include <optional>

class ModemSim;

namespace bench {

class Child;

// Starts this program as a receiver on the simulator's port at the rate and
// waits until it says "ready".
bool startReceiver(Child& child, const QString& role, const ModemSim& sim, int baud);

// When this process was started as a receiver, runs it to its end and gives
// the exit code; nothing otherwise. Call first thing in main().
std::optional<int> runIfReceiver(int argc, char** argv);

struct ReceiverReport {
    long long received = 0;
    long long shown = 0;
    long long mismatches = 0;
    QString lines; // the LineWatch report
};
ReceiverReport parseReceiverReport(const QString& text);

} // namespace bench
