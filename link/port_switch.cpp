/*
 * Opens and closes the serial port from the choosers' values and switches the window between its
 * open and closed looks. Opening sets the port number, the rate when it is offered, the input
 * length and both thresholds, then opens. The first nonzero refusal is shown in a critical box and
 * ends the operation. Closing closes only an open port, then shows the closed state.
 */
#include "link/port_switch.h"

#include "link/control_sets.h"
#include "link/message_boxes.h"
#include "link/port_choosers.h"
#include "rules/numeric_value.h"
#include "serial/serial_port_control.h"

#include <QPushButton>

PortSwitch::PortSwitch(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {}

QString PortSwitch::failureMessage(int number)
{
    // Only two refusals have their own text; every other number reads as unknown.
    switch (number) {
    case SerialPortControl::InvalidPortNumber:
        return QStringLiteral("Invalid port number.");
    case SerialPortControl::PortAlreadyOpen:
        return QStringLiteral("Port already open.");
    default:
        return QStringLiteral("Unknown error.");
    }
}

void PortSwitch::reportFailure(int number) { boxes::critical(parts_.boxParent, failureMessage(number)); }

void PortSwitch::openPort()
{
    SerialPortControl& port = parts_.port;

    // A failing step ends the operation; what the steps before it wrote stays.
    const auto number = numeric::toInt16(numeric::numericValue(parts_.choosers.portText()));
    if (!number)
        return reportFailure(kPortNumberOutOfRange);
    if (int e = port.setPortNumber(*number))
        return reportFailure(e);

    // Only a text that is exactly one of the six rates changes the line settings.
    const QString rate = parts_.choosers.pcRateText();
    // A rate outside the six, such as a typed 57600, leaves the port's current settings in place.
    if (isOfferedRate(rate)) {
        if (int e = port.setSettings(rate + QStringLiteral(",N,8,1")))
            return reportFailure(e);
    }

    // These fixed values are written on every open, whatever the port held before.
    if (int e = port.setInputLength(0))
        return reportFailure(e);
    if (int e = port.setReceiveThreshold(1))
        return reportFailure(e);
    if (int e = port.setSendThreshold(1))
        return reportFailure(e);
    if (int e = port.setOpen(true))
        return reportFailure(e);

    // Reached only when every step succeeded, so a refused open keeps the closed caption and
    // controls.
    parts_.openButton.setText(QStringLiteral("Port is open"));
    showAll(parts_.shownWhenOpen);
}

void PortSwitch::closePort()
{
    SerialPortControl& port = parts_.port;
    // An already closed port goes straight to the closed look, so closing twice raises no error.
    if (port.isOpen()) {
        // A refused close keeps the open look.
        if (int e = port.setOpen(false))
            return reportFailure(e);
    }
    showPortClosed();
}

void PortSwitch::showPortClosed()
{
    parts_.openButton.setText(QStringLiteral("Open port"));
    hideAll(parts_.shownWhenOpen);
    // This second group is hidden here but never shown by openPort.
    hideAll(parts_.alsoHiddenWhenClosed);
}
