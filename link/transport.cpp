#include "link/transport.h"

#include "app/form1.h"
#include "serial/serial_port_control.h"
#include "rules/pane_text.h"
#include "link/response_pane.h"
#include "meter/meter.h"

#include <QTimer>

Transport::Transport(Form1& form) : form_(form)
{
    QObject::connect(&form_.MSComm1(), &SerialPortControl::lineEvent, &form_, [this] { MSComm1_OnComm(); });
    QObject::connect(form_.Text2(), &ResponsePane::Change, &form_, [this] { Text2_Change(); });
    QObject::connect(form_.Text2(), &ResponsePane::DblClick, &form_, [this] { Text2_DblClick(); });
}

bool Transport::SendCommand(const QString& command)
{
    return form_.MSComm1().write(command + QStringLiteral("\r\n")) == SerialPortControl::NoError;
}

void Transport::MSComm1_OnComm()
{
    SerialPortControl& comm = form_.MSComm1();
    if (comm.lastEvent() != SerialPortControl::ReceiveEvent)
        return;
    if (comm.bytesWaiting() == 0)
        return;
    // Everything read is shown: an overflowing reply starts the pane afresh
    // rather than vanishing with it, and bytes that arrive while this runs
    // stay in the buffer for the next event instead of being discarded.
    ResponsePane* pane = form_.Text2();
    pane->setText(pane::afterReceive(pane->text(), comm.takeInput()));
    if (form_.Timer1().isActive())
        form_.meter().levelParse();
}

void Transport::Text2_Change()
{
    ResponsePane* pane = form_.Text2();
    const QString text = pane->text();
    const QString kept = pane::afterChange(text);
    if (kept.size() != text.size())
        pane->setText(kept);
}

void Transport::Text2_DblClick() { form_.Text2()->setText(QString()); }
