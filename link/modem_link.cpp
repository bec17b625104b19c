#include "link/modem_link.h"

#include "serial/serial_port_control.h"

ModemLink::ModemLink(SerialPortControl& port, QObject* parent) : QObject(parent), port_(port)
{
    connect(&port_, &SerialPortControl::lineEvent, this, &ModemLink::onLineEvent);
}

bool ModemLink::sendCommand(const QString& command)
{
    return port_.write(command + QStringLiteral("\r\n")) == SerialPortControl::NoError;
}

void ModemLink::onLineEvent()
{
    if (port_.lastEvent() != SerialPortControl::ReceiveEvent)
        return;
    if (port_.bytesWaiting() == 0)
        return;
    // Bytes that arrive while the text is handled stay in the buffer for the
    // next event instead of being discarded.
    emit received(port_.takeInput());
}
