#include "tool_window.h"

#include "app/identity.h"
#include "link/chooser_list.h"

#include <QPushButton>

namespace bench {

ToolWindow::Named::Named()
{
    identity::apply();
}

ToolWindow::ToolWindow() : probe_(window_)
{
    window_.show();
}

bool ToolWindow::openPort(int port, int baud)
{
    probe_.list("Combo2")->setText(QStringLiteral(" %1").arg(port));
    probe_.list("Combo1")->setText(QString::number(baud));
    probe_.button("Command1")->click();
    return probe_.button("Command1")->text() == QStringLiteral("Port is open");
}

} // namespace bench
