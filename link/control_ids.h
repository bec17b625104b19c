/*
 * Gives each window control a named constant whose value is its object name, so code refers to
 * roles instead of bare object names. The constants are string_views over literals and can fill
 * the constexpr tables in command_table.h. kAll lists each role once, in the table's order.
 */
#pragma once
// Every control of the window by its role. The value is the control's object
// name, the short id it is found by; app/control_table.cpp has one row for
// each, in this order (kAll below, which the table is checked against when it
// compiles). The id lives this low so that the port-open set and the command
// table can name the controls they list.

#include <array>
#include <string_view>

namespace controls::id {
// The object names tell the kind of control (Label, Command, Combo, Text, Shape, Check) but not
// its role, and their numbers do not follow the order of this list.
inline constexpr std::string_view PortListLabel = "Label2";
inline constexpr std::string_view PaneLabel = "Label3";
// Opening and closing the port are Command1 and Command36, far apart in name but paired in the
// list.
inline constexpr std::string_view OpenPort = "Command1";
inline constexpr std::string_view PortList = "Combo2";
inline constexpr std::string_view Pane = "Text2";
inline constexpr std::string_view PcRateLabel = "Label1";
inline constexpr std::string_view ClosePort = "Command36";
inline constexpr std::string_view PcRate = "Combo1";
// SignalLabel and the three segments come before the commands in kAll, right after the port
// controls.
inline constexpr std::string_view SignalLabel = "Label8";
inline constexpr std::string_view Segment1 = "Shape1";
inline constexpr std::string_view Segment2 = "Shape2";
inline constexpr std::string_view Segment3 = "Shape3";
inline constexpr std::string_view DisableTransmission = "Command22";
inline constexpr std::string_view EnableTransmission = "Command23";
// Both serial-parameter buttons reconnect the port in Console, so neither is a kFixed row.
inline constexpr std::string_view GetSerialParams = "Command2";
inline constexpr std::string_view SetSerialParams = "Command21";
// ModemRate's text and then SerialFormat's text follow "SL%B=" in setSerialParams.
inline constexpr std::string_view ModemRate = "Combo3";
inline constexpr std::string_view SerialFormat = "Text5";
inline constexpr std::string_view GetRxFrequency = "Command7";
inline constexpr std::string_view SetRxFrequency = "Command9";
// Each frequency field is the text a set button sends after its kFromField prefix; the unit label
// next to it is never read.
inline constexpr std::string_view RxFrequencyField = "Text3";
inline constexpr std::string_view RxFrequencyUnit = "Label4";
inline constexpr std::string_view GetTxFrequency = "Command8";
inline constexpr std::string_view SetTxFrequency = "Command10";
inline constexpr std::string_view TxFrequencyField = "Text4";
inline constexpr std::string_view TxFrequencyUnit = "Label5";
inline constexpr std::string_view GetReferenceFrequency = "Command29";
inline constexpr std::string_view SetReferenceFrequency = "Command30";
inline constexpr std::string_view ReferenceFrequencyField = "Text1";
inline constexpr std::string_view ReferenceFrequencyUnit = "Label6";
inline constexpr std::string_view GetChannelSpacing = "Command12";
// The underscore stands for the decimal point: this button sends "SL&W=1250".
inline constexpr std::string_view SetChannelSpacing12_5 = "Command13";
inline constexpr std::string_view SetChannelSpacing20 = "Command14";
inline constexpr std::string_view SetChannelSpacing25 = "Command15";
inline constexpr std::string_view GetFecStatus = "Command16";
inline constexpr std::string_view SetFecOn = "Command17";
inline constexpr std::string_view SetFecOff = "Command18";
inline constexpr std::string_view GetRepeaterMode = "Command6";
inline constexpr std::string_view SetRepeaterOff = "Command31";
inline constexpr std::string_view SetRepeaterOn = "Command32";
// The checkbox whose click runs Console::toggleAdvanced.
inline constexpr std::string_view MoreSettings = "Check1";
inline constexpr std::string_view GetModemType = "Command3";
inline constexpr std::string_view GetSerialNumber = "Command4";
inline constexpr std::string_view GetFirmwareRevision = "Command5";
// Sends kRssiQuery through its kFixed row.
inline constexpr std::string_view GetRssiLevel = "Command20";
// SignalToggle is in kAdvancedControls but in neither command table.
inline constexpr std::string_view SignalToggle = "Command34";
inline constexpr std::string_view GetNoiseLevel = "Command19";
inline constexpr std::string_view GetOutputPower = "Command24";
inline constexpr std::string_view SetOutputPower = "Command25";
inline constexpr std::string_view OutputPowerField = "Text6";
inline constexpr std::string_view OutputPowerUnit = "Label7";
inline constexpr std::string_view GetCompatibilityMode = "Command26";
inline constexpr std::string_view SetCompatibilityMode = "Command27";
inline constexpr std::string_view CompatibilityModeField = "Text7";
// Sends nothing; it shows kCompatibilityHelp in an information box.
inline constexpr std::string_view CompatibilityHelp = "Command28";
// FactoryDefaults is an advanced control; SaveSettings is not in kAdvancedControls.
inline constexpr std::string_view FactoryDefaults = "Command35";
inline constexpr std::string_view SaveSettings = "Command11";
// CloseSoftware is the last entry in kAll as well.
inline constexpr std::string_view CloseSoftware = "Command33";

// Every role above, in the order of the control table's rows.
inline constexpr auto kAll = std::to_array<std::string_view>({
    PortListLabel, PaneLabel, OpenPort, PortList, Pane, PcRateLabel, ClosePort, PcRate, SignalLabel,
    Segment1, Segment2, Segment3, DisableTransmission, EnableTransmission, GetSerialParams,
    SetSerialParams, ModemRate, SerialFormat, GetRxFrequency, SetRxFrequency, RxFrequencyField,
    RxFrequencyUnit, GetTxFrequency, SetTxFrequency, TxFrequencyField, TxFrequencyUnit,
    GetReferenceFrequency, SetReferenceFrequency, ReferenceFrequencyField, ReferenceFrequencyUnit,
    GetChannelSpacing, SetChannelSpacing12_5, SetChannelSpacing20, SetChannelSpacing25,
    GetFecStatus, SetFecOn, SetFecOff, GetRepeaterMode, SetRepeaterOff, SetRepeaterOn, MoreSettings,
    GetModemType, GetSerialNumber, GetFirmwareRevision, GetRssiLevel, SignalToggle, GetNoiseLevel,
    GetOutputPower, SetOutputPower, OutputPowerField, OutputPowerUnit, GetCompatibilityMode,
    SetCompatibilityMode, CompatibilityModeField, CompatibilityHelp, FactoryDefaults, SaveSettings,
    CloseSoftware,
});

} // namespace controls::id
