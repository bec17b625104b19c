#include "link/port_switch.h"

#include "app/control_table.h"
#include "app/form1.h"
#include "app/message_boxes.h"
#include "link/chooser_list.h"
#include "serial/serial_port_control.h"
#include "rules/numeric_value.h"

#include <QPushButton>

PortSwitch::PortSwitch(Form1& form) : form_(form)
{
    QObject::connect(form_.button("Command1"), &QPushButton::clicked, &form_, [this] { OpenPort(); });
    QObject::connect(form_.button("Command36"), &QPushButton::clicked, &form_, [this] { ClosePort(); });
}

QString PortSwitch::failureMessage(int number)
{
    switch (number) {
    case SerialPortControl::InvalidPortNumber:
        return QStringLiteral("Invalid port number.");
    case SerialPortControl::PortAlreadyOpen:
        return QStringLiteral("Port already open.");
    default:
        return QStringLiteral("Unknown error.");
    }
}

void PortSwitch::reportFailure(int number) { boxes::critical(&form_, failureMessage(number)); }

void PortSwitch::OpenPort()
{
    SerialPortControl& comm = form_.MSComm1();

    // A failing step ends the operation; what the steps before it wrote stays.
    const auto port = numeric::toInt16(numeric::numericValue(form_.list("Combo2")->text()));
    if (!port)
        return reportFailure(kPortNumberOutOfRange);
    if (int e = comm.setPortNumber(*port))
        return reportFailure(e);

    // Only a text that is exactly one of the six rates changes the line settings.
    const QString rate = form_.list("Combo1")->text();
    for (std::string_view r : controls::kRates) {
        if (rate == controls::qstr(r)) {
            if (int e = comm.setSettings(rate + QStringLiteral(",N,8,1")))
                return reportFailure(e);
        }
    }

    if (int e = comm.setInputLength(0))
        return reportFailure(e);
    if (int e = comm.setReceiveThreshold(1))
        return reportFailure(e);
    if (int e = comm.setSendThreshold(1))
        return reportFailure(e);
    if (int e = comm.setOpen(true))
        return reportFailure(e);

    form_.button("Command1")->setText(QStringLiteral("Port is open"));
    for (std::string_view name : controls::kPortOpenList)
        form_.control(name)->show();
}

void PortSwitch::ClosePort()
{
    SerialPortControl& comm = form_.MSComm1();
    if (comm.isOpen()) {
        if (int e = comm.setOpen(false))
            return reportFailure(e);
    }
    form_.button("Command1")->setText(QStringLiteral("Open port"));
    for (std::string_view name : controls::kPortOpenList)
        form_.control(name)->hide();
    for (std::string_view name : controls::kAdvancedHideList)
        form_.control(name)->hide();
}
