#pragma once
// The tool's window, started the way the program starts it, and opened on a
// port the way the technician opens it.

#include "app/main_window.h"
#include "support/window_probe.h"

namespace bench {

class ToolWindow {
public:
    ToolWindow(); // names the application, builds the window, shows it
    MainWindow& window() { return window_; }
    WindowProbe& probe() { return probe_; }

    // The port's number and the rate in their lists, then "Open port".
    bool openPort(int port, int baud);

private:
    struct Named {
        Named(); // the name has to be in place before the window reads its remembered values
    } named_;
    MainWindow window_;
    WindowProbe probe_;
};

} // namespace bench
