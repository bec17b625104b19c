#include "console/console.h"

#include "app/control_table.h"
#include "app/form1.h"
#include "app/message_boxes.h"
#include "console/command_table.h"
#include "link/chooser_list.h"
#include "wait/wait_with_messages.h"
#include "serial/serial_port_control.h"
#include "link/port_switch.h"
#include "link/response_pane.h"
#include "link/transport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
void pause200ms() { waiting::waitWithMessages(200, 0, 0); }
} // namespace

Console::Console(Form1& form) : form_(form)
{
    for (const auto& row : commands::kFixed) {
        QObject::connect(form_.button(row.button), &QPushButton::clicked, &form_,
                         [this, command = row.command] { sendFixed(command); });
    }
    for (const auto& row : commands::kFromField) {
        QObject::connect(form_.button(row.button), &QPushButton::clicked, &form_,
                         [this, row] { sendFromField(row.field, row.prefix); });
    }
    const struct {
        std::string_view button;
        void (Console::*handler)();
    } others[] = {
        {"Command28", &Console::showCompatibilityHelp}, {"Command2", &Console::GetSerialParams},
        {"Command21", &Console::SetSerialParams},       {"Command11", &Console::SaveSettings},
        {"Command35", &Console::SetFactoryDefaults},    {"Command33", &Console::CloseSoftware},
    };
    for (const auto& o : others) {
        QObject::connect(form_.button(o.button), &QPushButton::clicked, &form_,
                         [this, h = o.handler] { (this->*h)(); });
    }
    QObject::connect(form_.Check1(), &QCheckBox::clicked, &form_, [this] { Check1_Click(); });
}

void Console::emptyPane() { form_.Text2()->setText(QString()); }

void Console::sendFixed(std::string_view command)
{
    emptyPane();
    form_.transport().SendCommand(controls::qstr(command));
}

void Console::sendFromField(std::string_view field, std::string_view prefix)
{
    emptyPane();
    form_.transport().SendCommand(controls::qstr(prefix) + form_.field(field)->text());
}

void Console::showCompatibilityHelp() { boxes::information(&form_, controls::qstr(commands::kCompatibilityHelp)); }

void Console::Check1_Click()
{
    if (form_.Check1()->isChecked()) {
        for (std::string_view name : controls::kAdvancedButtons)
            form_.control(name)->show();
    } else {
        for (std::string_view name : controls::kAdvancedHideList)
            form_.control(name)->hide();
    }
}

void Console::GetSerialParams()
{
    emptyPane();
    pause200ms();
    form_.ports().ClosePort();
    pause200ms();
    form_.ports().OpenPort();
    form_.transport().SendCommand(controls::qstr(commands::kGetSerialParams)); // also after a failed reopen
}

void Console::SetSerialParams()
{
    emptyPane();
    form_.transport().SendCommand(controls::qstr(commands::kSetSerialParams) + form_.list("Combo3")->text()
                                  + form_.field("Text5")->text());
    pause200ms();
    form_.ports().ClosePort();
    pause200ms();
    form_.ports().OpenPort();
}

void Console::SaveSettings()
{
    if (!boxes::askYesNo(&form_, QStringLiteral("All changed settings will be saved. Are you sure?"))) {
        boxes::information(&form_, QStringLiteral("Settings NOT saved."));
        return;
    }
    emptyPane();
    form_.transport().SendCommand(controls::qstr(commands::kStoreSettings));
    pause200ms();
}

void Console::SetFactoryDefaults()
{
    if (!boxes::askYesNo(&form_, QStringLiteral("ALL SETTINGS ARE RESTORED TO FACTORY DEFAULTS AND "
                                                "MODEM NEEDS TO BE POWER CYCLED!!! Are you sure?"))) {
        boxes::information(&form_, QStringLiteral("Factory defaults NOT restored."));
        return;
    }
    const bool restored = form_.transport().SendCommand(controls::qstr(commands::kFactoryDefaults));
    pause200ms();
    const bool stored = form_.transport().SendCommand(controls::qstr(commands::kStoreSettings));
    pause200ms();
    // The port can be closed during the first pause; then the modem never got
    // both frames, and saying otherwise would send the technician to power
    // cycle a modem that was never reset.
    if (restored && stored) {
        boxes::information(&form_, QStringLiteral("Factory defaults restored. Power cycle the modem "
                                                  "and connect again. Baudrate is 9600."));
    } else {
        boxes::information(&form_, QStringLiteral("Factory defaults NOT restored."));
    }
}

void Console::CloseSoftware()
{
    SerialPortControl& comm = form_.MSComm1();
    // Opens with what the control holds; the window keeps its state.
    if (!comm.isOpen()) {
        if (int e = comm.setOpen(true))
            form_.ports().reportFailure(e);
    }
    form_.transport().SendCommand(controls::qstr(commands::kEnableTransmission));
    if (comm.isOpen())
        comm.setOpen(false); // drains: the enable frame is on the line first
    form_.endRun();
}
