#pragma once
// The modem's command set behind the console's buttons.

#include "link/control_ids.h"

#include <array>
#include <string_view>

namespace commands {

struct FixedCommand {
    std::string_view button;
    std::string_view command; // as the modem receives it, without CR LF
};

struct FieldCommand {
    std::string_view button;
    std::string_view field;   // sent exactly as typed after the prefix
    std::string_view prefix;
};

extern const std::array<FixedCommand, 22> kFixed;
extern const std::array<FieldCommand, 5> kFromField;

inline constexpr std::string_view kDisableTransmission = "SL+++";
inline constexpr std::string_view kEnableTransmission = "SL++O";
inline constexpr std::string_view kRssiQuery = "SL@R?";
inline constexpr std::string_view kGetSerialParams = "SL%B?";
inline constexpr std::string_view kSetSerialParams = "SL%B=";
inline constexpr std::string_view kStoreSettings = "SL**>";
inline constexpr std::string_view kFactoryDefaults = "SL*R>";

// The advanced buttons: what "More settings..." shows, in this order.
inline constexpr std::array<std::string_view, 15> kAdvancedControls = {
    controls::id::GetModemType, controls::id::GetSerialNumber, controls::id::GetFirmwareRevision,
    controls::id::GetNoiseLevel, controls::id::GetRssiLevel, controls::id::GetOutputPower,
    controls::id::SetOutputPower, controls::id::GetCompatibilityMode,
    controls::id::SetCompatibilityMode, controls::id::CompatibilityHelp, controls::id::SignalToggle,
    controls::id::FactoryDefaults, controls::id::OutputPowerField,
    controls::id::CompatibilityModeField, controls::id::OutputPowerUnit,
};

// The compatibility-mode help: six lines joined by CR LF, none after the last.
extern const std::string_view kCompatibilityHelp;

} // namespace commands
