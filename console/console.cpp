/*
 * Carries out the console's button actions over the modem link. Most commands empty the response
 * pane first, so it shows only the reply. The serial-parameter commands put a port close and
 * reopen between 200 ms pauses. Storing settings and restoring factory defaults first need a Yes
 * in a modal box. Pauses run through waitWithMessages, so replies and events are still handled
 * while a step waits.
 */
#include "console/console.h"

#include "console/command_table.h"
#include "link/chooser_list.h"
#include "link/control_sets.h"
#include "link/message_boxes.h"
#include "link/modem_link.h"
#include "link/port_switch.h"
#include "link/response_pane.h"
#include "rules/ascii_text.h"
#include "serial/serial_port_control.h"
#include "wait/wait_with_messages.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// Waits 200 ms while still serving the event loop, so received text and timers go on being handled
// during the pause.
void pause200ms() { waiting::waitWithMessages(200, 0, 0); }
} // namespace

Console::Console(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts))
{
    // QCheckBox::clicked fires on a user click but not on setChecked, so setting the box from code
    // does not toggle the controls.
    connect(&parts_.moreSettings, &QCheckBox::clicked, this, &Console::toggleAdvanced);
}

void Console::emptyPane() { parts_.pane.setText(QString()); }

void Console::sendFixed(std::string_view command)
{
    emptyPane();
    parts_.link.sendCommand(fromAscii(command));
}

void Console::sendFromField(std::string_view prefix, const QLineEdit& field)
{
    emptyPane();
    parts_.link.sendCommand(fromAscii(prefix) + field.text());
}

void Console::showCompatibilityHelp()
{
    boxes::information(parts_.boxParent, fromAscii(commands::kCompatibilityHelp));
}

void Console::toggleAdvanced()
{
    // The hide list can hold more controls than the show list; console.h says it also has the
    // signal bar's label.
    if (parts_.moreSettings.isChecked())
        showAll(parts_.advancedShown);
    else
        hideAll(parts_.advancedHidden);
}

void Console::getSerialParams()
{
    // Query order: empty the pane, pause, close, pause, reopen, then send the query.
    emptyPane();
    pause200ms();
    parts_.ports.closePort();
    pause200ms();
    parts_.ports.openPort();
    parts_.link.sendCommand(fromAscii(commands::kGetSerialParams)); // also after a failed reopen
}

void Console::setSerialParams()
{
    emptyPane();
    // For example, rate "9600" and format ",8,N,1" send "SL%B=9600,8,N,1". The port is cycled only
    // after the frame has been written.
    parts_.link.sendCommand(fromAscii(commands::kSetSerialParams) + parts_.modemRate.text()
                            + parts_.serialFormat.text());
    pause200ms();
    parts_.ports.closePort();
    pause200ms();
    parts_.ports.openPort();
}

void Console::saveSettings()
{
    // A No or a closed box sends nothing and leaves the pane as it is.
    if (!boxes::askYesNo(parts_.boxParent, QStringLiteral("All changed settings will be saved. Are you sure?"))) {
        boxes::information(parts_.boxParent, QStringLiteral("Settings NOT saved."));
        return;
    }
    emptyPane();
    parts_.link.sendCommand(fromAscii(commands::kStoreSettings));
    pause200ms();
}

void Console::setFactoryDefaults()
{
    if (!boxes::askYesNo(parts_.boxParent, QStringLiteral("ALL SETTINGS ARE RESTORED TO FACTORY DEFAULTS AND "
                                                          "MODEM NEEDS TO BE POWER CYCLED!!! Are you sure?"))) {
        boxes::information(parts_.boxParent, QStringLiteral("Factory defaults NOT restored."));
        return;
    }
    // Both results are kept, because either frame can find the port closed and sendCommand then
    // returns false.
    const bool restored = parts_.link.sendCommand(fromAscii(commands::kFactoryDefaults));
    pause200ms();
    const bool stored = parts_.link.sendCommand(fromAscii(commands::kStoreSettings));
    pause200ms();
    // The port can be closed during the first pause; then the modem never got
    // both frames, and saying otherwise would send the technician to power
    // cycle a modem that was never reset.
    if (restored && stored) {
        boxes::information(parts_.boxParent, QStringLiteral("Factory defaults restored. Power cycle the modem "
                                                            "and connect again. Baudrate is 9600."));
    } else {
        boxes::information(parts_.boxParent, QStringLiteral("Factory defaults NOT restored."));
    }
}

void Console::closeSoftware()
{
    SerialPortControl& port = parts_.port;
    // Opens with what the control holds; the window keeps its state.
    if (!port.isOpen()) {
        // setOpen returns a nonzero error code on failure; the enable frame is still sent
        // afterwards, and it is dropped if the port stayed closed.
        if (int e = port.setOpen(true))
            parts_.ports.reportFailure(e);
    }
    parts_.link.sendCommand(fromAscii(commands::kEnableTransmission));
    if (port.isOpen())
        port.setOpen(false); // drains: the enable frame is on the line first
    // endRun runs in every case, whether or not the port opened.
    parts_.endRun();
}
