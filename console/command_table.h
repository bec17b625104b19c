/*
 * Maps the console's buttons to the command text the modem receives. Each one-command button pairs
 * its control id with a fixed command, and each set button pairs its id with an input field and a
 * prefix. The sent text is the prefix followed by the field's text, and the link appends CR LF. A
 * few commands are named constants because the console sends them directly, outside the tables.
 * kAdvancedControls lists the controls that the "More settings..." toggle shows and hides.
 */
#pragma once
// The modem's command set behind the console's buttons.

#include "link/control_ids.h"

#include <array>
#include <string_view>

namespace commands {

// button is a controls::id value, the object name the window's control is found by.
struct FixedCommand {
    std::string_view button;
    std::string_view command; // as the modem receives it, without CR LF
};

struct FieldCommand {
    std::string_view button;
    // For example, SetRxFrequency with "450.125" in its field sends "SL&FR=450.125" and then CR
    // LF.
    std::string_view field;   // sent exactly as typed after the prefix
    std::string_view prefix;
};

// These are named because console.cpp sends them itself: enable in closeSoftware, store and reset
// in the confirmed actions, and the two serial-parameter commands around the port reconnect.
// kRssiQuery is also a kFixed row.
inline constexpr std::string_view kDisableTransmission = "SL+++";
inline constexpr std::string_view kEnableTransmission = "SL++O";
inline constexpr std::string_view kRssiQuery = "SL@R?";
inline constexpr std::string_view kGetSerialParams = "SL%B?";
inline constexpr std::string_view kSetSerialParams = "SL%B=";
inline constexpr std::string_view kStoreSettings = "SL**>";
inline constexpr std::string_view kFactoryDefaults = "SL*R>";

// std::to_array takes its size from the initializer, so a row can be added or removed without a
// count; there are 22 rows now.
inline constexpr auto kFixed = std::to_array<FixedCommand>({
    {controls::id::DisableTransmission, kDisableTransmission},
    {controls::id::EnableTransmission, kEnableTransmission},
    {controls::id::GetRxFrequency, "SL&FR?"},
    {controls::id::GetTxFrequency, "SL&FT?"},
    {controls::id::GetReferenceFrequency, "SL&C?"},
    {controls::id::GetChannelSpacing, "SL&W?"},
    {controls::id::SetChannelSpacing12_5, "SL&W=1250"},
    {controls::id::SetChannelSpacing20, "SL&W=2000"},
    {controls::id::SetChannelSpacing25, "SL&W=2500"},
    {controls::id::GetFecStatus, "SL%F?"},
    {controls::id::SetFecOn, "SL%F=1"},
    {controls::id::SetFecOff, "SL%F=0"},
    {controls::id::GetRepeaterMode, "SL@M?"},
    {controls::id::SetRepeaterOff, "SL@M=O"},
    {controls::id::SetRepeaterOn, "SL@M=R"},
    {controls::id::GetModemType, "SL%D?"},
    {controls::id::GetSerialNumber, "SL%S?"},
    {controls::id::GetFirmwareRevision, "SL%V?"},
    {controls::id::GetRssiLevel, kRssiQuery},
    {controls::id::GetNoiseLevel, "SL@F?"},
    {controls::id::GetOutputPower, "SL@P?"},
    {controls::id::GetCompatibilityMode, "SL@S?"},
});

// These are the five set buttons; Console::sendFromField joins each prefix to its field's text.
inline constexpr auto kFromField = std::to_array<FieldCommand>({
    {controls::id::SetRxFrequency, controls::id::RxFrequencyField, "SL&FR="},
    {controls::id::SetTxFrequency, controls::id::TxFrequencyField, "SL&FT="},
    {controls::id::SetReferenceFrequency, controls::id::ReferenceFrequencyField, "SL&C="},
    {controls::id::SetOutputPower, controls::id::OutputPowerField, "SL@P="},
    {controls::id::SetCompatibilityMode, controls::id::CompatibilityModeField, "SL@S="},
});

// The advanced buttons: what "More settings..." shows, in this order.
inline constexpr auto kAdvancedControls = std::to_array<std::string_view>({
    controls::id::GetModemType, controls::id::GetSerialNumber, controls::id::GetFirmwareRevision,
    controls::id::GetNoiseLevel, controls::id::GetRssiLevel, controls::id::GetOutputPower,
    controls::id::SetOutputPower, controls::id::GetCompatibilityMode,
    controls::id::SetCompatibilityMode, controls::id::CompatibilityHelp, controls::id::SignalToggle,
    controls::id::FactoryDefaults, controls::id::OutputPowerField,
    controls::id::CompatibilityModeField, controls::id::OutputPowerUnit,
});

// The compatibility-mode help: six lines joined by CR LF, none after the last.
extern const std::string_view kCompatibilityHelp;

} // namespace commands
