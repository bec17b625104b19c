#pragma once
// Opening and closing the one port, and the window's port-closed and
// port-open states that go with it.

#include "link/control_ids.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <string_view>

class PortChoosers;
class QPushButton;
class QWidget;
class SerialPortControl;

// The controls that opening the port shows, in this order; closing hides
// them first, in the same order.
inline constexpr auto kPortOpenControls = std::to_array<std::string_view>({
    controls::id::Pane, controls::id::PaneLabel, controls::id::RxFrequencyUnit,
    controls::id::TxFrequencyUnit, controls::id::ReferenceFrequencyUnit, controls::id::MoreSettings,
    controls::id::DisableTransmission, controls::id::EnableTransmission,
    controls::id::GetSerialParams, controls::id::SetSerialParams, controls::id::GetRxFrequency,
    controls::id::SetRxFrequency, controls::id::GetTxFrequency, controls::id::SetTxFrequency,
    controls::id::GetReferenceFrequency, controls::id::SetReferenceFrequency,
    controls::id::SaveSettings, controls::id::GetChannelSpacing,
    controls::id::SetChannelSpacing12_5, controls::id::SetChannelSpacing20,
    controls::id::SetChannelSpacing25, controls::id::GetFecStatus, controls::id::SetFecOn,
    controls::id::SetFecOff, controls::id::GetRepeaterMode, controls::id::SetRepeaterOff,
    controls::id::SetRepeaterOn, controls::id::SerialFormat, controls::id::RxFrequencyField,
    controls::id::TxFrequencyField, controls::id::ReferenceFrequencyField, controls::id::ModemRate,
});

class PortSwitch : public QObject {
    Q_OBJECT
public:
    struct Parts {
        SerialPortControl& port;
        const PortChoosers& choosers;     // the port number and the rate to open with
        QPushButton& openButton;          // its caption tells whether the port is open
        QList<QWidget*> shownWhenOpen;    // kPortOpenControls
        QList<QWidget*> alsoHiddenWhenClosed;
        QWidget* boxParent;
    };

    explicit PortSwitch(Parts parts, QObject* parent = nullptr);

    void openPort();
    void closePort();
    // The caption and the controls of the port-closed state, for a port that
    // has closed already (by closePort, or under us when the line hung up).
    void showPortClosed();

    // The text of the box that reports a refusal with this number.
    static QString failureMessage(int number);
    void reportFailure(int number);

    // The refusal for a port text whose value does not fit the 16 bits of a
    // port number. No message is chosen by it, so the box says "Unknown error.".
    static constexpr int kPortNumberOutOfRange = 6;

private:
    Parts parts_;
};
