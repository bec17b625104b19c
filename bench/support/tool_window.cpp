/*
 * Builds the tool's main window after the application identity is applied, and opens a port by
 * driving the window's own controls through the probe.
 */
#include "tool_window.h"

#include "app/identity.h"
#include "link/chooser_list.h"

#include <QPushButton>

namespace bench {

ToolWindow::Named::Named()
{
    identity::apply();
}

// Named is declared before window_, so identity::apply runs before MainWindow is built. The probe
// is then built over the finished window.
ToolWindow::ToolWindow() : probe_(window_)
{
    window_.show();
}

bool ToolWindow::openPort(int port, int baud)
{
    // The port number gets a leading space, the form the port list's entries take.
    probe_.list(id::PortList)->setText(QStringLiteral(" %1").arg(port));
    probe_.list(id::PcRate)->setText(QString::number(baud));
    probe_.button(id::OpenPort)->click();
    // Success is judged by the Open port button's caption changing to "Port is open".
    return probe_.button(id::OpenPort)->text() == QStringLiteral("Port is open");
}

} // namespace bench
