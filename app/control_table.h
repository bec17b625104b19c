#pragma once
// The window's controls as data: one row per control, read by one builder.

#include "link/control_ids.h"

#include <QRgb>
#include <array>
#include <string_view>

namespace controls {

enum class Kind { Label, Button, ChooserList, ResponsePane, EntryField, CheckBox, Segment };
enum class Look { Dark, Olive, Magenta, Segment };
enum class Shown { Start, Open, Advanced, Meter };

struct ControlRow {
    std::string_view name;
    Kind kind;
    std::string_view text;   // caption or text when first shown
    int left, top, width, height; // twips
    Look look;
    bool bold;               // the bold 8-point face; otherwise the window font
    bool centred;
    Shown shown;
    std::string_view tooltip; // empty: none
    QRgb fill = 0;            // segments only
};

inline constexpr int kTwipsPerPixel = 15;

inline constexpr QRgb kOlive = qRgb(192, 192, 0);
inline constexpr QRgb kMagenta = qRgb(255, 0, 255);
inline constexpr QRgb kDarkBack = qRgb(63, 63, 63);
inline constexpr int kButtonBorderPx = 2; // the raised edge drawn in the button's colour

// One row for each role of id::kAll, in that order.
extern const std::array<ControlRow, id::kAll.size()> kTable;

// Tab order over the controls that take the focus (labels keep their places
// in the order but never take it; hidden controls are skipped).
inline constexpr auto kTabOrder = std::to_array<std::string_view>({
    id::OpenPort, id::GetSerialParams, id::Pane, id::GetModemType, id::GetSerialNumber,
    id::GetFirmwareRevision, id::GetRxFrequency, id::GetTxFrequency, id::SetRxFrequency,
    id::RxFrequencyField, id::TxFrequencyField, id::SetTxFrequency, id::SaveSettings,
    id::GetChannelSpacing, id::SetChannelSpacing12_5, id::SetChannelSpacing20,
    id::SetChannelSpacing25, id::GetFecStatus, id::SetFecOn, id::SetFecOff, id::GetNoiseLevel,
    id::GetRssiLevel, id::PcRate, id::PcRateLabel, id::PortList, id::PortListLabel,
    id::SetSerialParams, id::SerialFormat, id::DisableTransmission, id::EnableTransmission,
    id::GetOutputPower, id::OutputPowerField, id::SetOutputPower, id::GetCompatibilityMode,
    id::SetCompatibilityMode, id::CompatibilityModeField, id::CompatibilityHelp,
    id::GetReferenceFrequency, id::SetReferenceFrequency, id::ReferenceFrequencyField,
    id::PaneLabel, id::GetRepeaterMode, id::SetRepeaterOff, id::SetRepeaterOn, id::MoreSettings,
    id::CloseSoftware, id::RxFrequencyUnit, id::TxFrequencyUnit, id::ReferenceFrequencyUnit,
    id::OutputPowerUnit, id::SignalToggle, id::SignalLabel, id::FactoryDefaults, id::ClosePort,
    id::ModemRate,
});

} // namespace controls
