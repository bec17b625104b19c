/*
 * Holds the whole window layout as one constant table, one row per control, which the window
 * builder turns into widgets. The four measures are in twips, and the builder divides each by
 * kTwipsPerPixel. For example, a row at 600, 480 sized 1695 by 375 lands at pixel 40, 32 with size
 * 113 by 25. The short aliases below keep each row on one or two lines. A row's kind must suit its
 * role, since the typed lookups cast each control by kind.
 */
#include "app/control_table.h"

#include "meter/signal_meter.h"
#include "meter/signal_segment.h"

#include <algorithm>

namespace controls {

namespace {
// Short names for the kinds used in many rows; the response pane and the check box occur once each
// and are written out in full as Kind::ResponsePane and Kind::CheckBox.
constexpr auto L = Kind::Label;
constexpr auto B = Kind::Button;
constexpr auto C = Kind::ChooserList;
constexpr auto E = Kind::EntryField;
// Segment rows are the only ones that give the trailing fill; every other row keeps its default of
// 0.
constexpr auto S = Kind::Segment;
// For a button only Magenta picks the magenta face and any other look gives olive. Labels, lists,
// fields and check boxes take the dark sheet whatever their look. Seg marks the three meter
// segments, whose colour comes from their fill instead.
constexpr auto Dark = Look::Dark;
constexpr auto Olive = Look::Olive;
constexpr auto Magenta = Look::Magenta;
constexpr auto Seg = Look::Segment;
// Only rows marked Start are visible once the window is built; Open, Advanced and Meter rows are
// created hidden.
constexpr auto Start = Shown::Start;
constexpr auto Open = Shown::Open;
constexpr auto Adv = Shown::Advanced;
constexpr auto Meter = Shown::Meter;
// Bold gives the control the bold face built for the layout; a Plain row keeps the face it
// inherits.
constexpr bool Bold = true;
constexpr bool Plain = false; // the window font
// Only entry fields read this flag, centring their text when it is set; every other row says Left.
constexpr bool Ctr = true;
constexpr bool Left = false;
} // namespace

// Rows follow the window from top to bottom, left to right within a row,
// one for each role of id::kAll in its order: a row missing, extra or out of
// place stops the build.
constexpr std::array<ControlRow, id::kAll.size()> kTable = std::to_array<ControlRow>({
    {id::PortListLabel, L, "Select comport:", 2400, 240, 1215, 255, Dark, Plain, Left, Start, ""},
    {id::PaneLabel, L, "Data from modem:", 4440, 240, 1575, 255, Dark, Plain, Left, Open, ""},
    {id::OpenPort, B, "Open port", 600, 480, 1695, 375, Olive, Plain, Left, Start,
     "Select correct COM port, baudrate and then press this."},
    {id::PortList, C, "", 2520, 480, 1695, 315, Dark, Bold, Left, Start, ""},
    {id::Pane, Kind::ResponsePane, "", 4440, 480, 3615, 1095, Dark, Bold, Left, Open,
     "Response from modem shows here. Doubleclick to clear."},
    {id::PcRateLabel, L, "Select baudrate:", 2520, 960, 1215, 255, Dark, Plain, Left, Start, ""},
    {id::ClosePort, B, "Close port", 600, 1080, 1695, 375, Olive, Plain, Left, Start, ""},
    {id::PcRate, C, "", 2520, 1200, 1695, 315, Dark, Bold, Left, Start, ""},
    {id::SignalLabel, L, "Signal:", 1080, 1920, 615, 255, Dark, Bold, Left, Meter, ""},
    {id::Segment1, S, "", 1800, 1800, 1575, 375, Seg, Plain, Left, Meter, "", kSegmentRed},
    {id::Segment2, S, "", 3360, 1800, 1695, 375, Seg, Plain, Left, Meter, "", kSegmentYellow},
    {id::Segment3, S, "", 5040, 1800, 1935, 375, Seg, Plain, Left, Meter, "", kSegmentGreen},
    {id::DisableTransmission, B, "Disable transmission", 600, 2280, 1695, 375, Magenta, Plain, Left, Open,
     "Press this before changing settings (if modem is receiving data)."},
    {id::EnableTransmission, B, "Enable transmission", 3480, 2280, 1695, 375, Magenta, Plain, Left, Open,
     "Press this before closing the software."},
    {id::GetSerialParams, B, "Get serial params", 600, 2880, 1695, 375, Olive, Plain, Left, Open, ""},
    {id::SetSerialParams, B, "Set serial params", 3480, 2880, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::ModemRate, C, "", 6480, 2880, 975, 315, Dark, Bold, Left, Open, "Select baudrate."},
    {id::SerialFormat, E, ",8,N,1", 7440, 2880, 735, 285, Dark, Bold, Ctr, Open,
     "Change additional serial settings. MUST be in this format."},
    {id::GetRxFrequency, B, "Get Rx freq", 600, 3480, 1695, 375, Olive, Plain, Left, Open, ""},
    {id::SetRxFrequency, B, "Set Rx freq", 3480, 3480, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::RxFrequencyField, E, "430.32500", 6360, 3480, 1215, 285, Dark, Bold, Ctr, Open,
     "Set Rx frequency. MUST be in this format."},
    {id::RxFrequencyUnit, L, "Mhz", 7560, 3480, 495, 255, Dark, Bold, Left, Open, ""},
    {id::GetTxFrequency, B, "Get Tx freq", 600, 4080, 1695, 375, Olive, Plain, Left, Open, ""},
    {id::SetTxFrequency, B, "Set Tx freq", 3480, 4080, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::TxFrequencyField, E, "430.32500", 6360, 4080, 1215, 285, Dark, Bold, Ctr, Open,
     "Set Tx frequency. MUST be in this format."},
    {id::TxFrequencyUnit, L, "Mhz", 7560, 4080, 495, 255, Dark, Bold, Left, Open, ""},
    {id::GetReferenceFrequency, B, "Get Ref freq", 600, 4680, 1695, 375, Olive, Plain, Left, Open, ""},
    {id::SetReferenceFrequency, B, "Set Ref freq", 3480, 4680, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::ReferenceFrequencyField, E, "430.32500", 6360, 4680, 1215, 285, Dark, Bold, Ctr, Open,
     "Set reference frequency. MUST be in this format."},
    {id::ReferenceFrequencyUnit, L, "Mhz", 7560, 4680, 495, 255, Dark, Bold, Left, Open, ""},
    {id::GetChannelSpacing, B, "Get CH spacing", 600, 5280, 1695, 375, Olive, Plain, Left, Open, ""},
    {id::SetChannelSpacing12_5, B, "Set CH spacing 12.5", 600, 5880, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::SetChannelSpacing20, B, "Set CH spacing 20", 3480, 5880, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::SetChannelSpacing25, B, "Set CH spacing 25", 6360, 5880, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::GetFecStatus, B, "Get FEC status", 600, 6480, 1695, 375, Olive, Plain, Left, Open, ""},
    {id::SetFecOn, B, "Set FEC ON", 3480, 6480, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::SetFecOff, B, "Set FEC OFF", 6360, 6480, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::GetRepeaterMode, B, "Get repeater mode", 600, 7080, 1695, 375, Olive, Plain, Left, Open, ""},
    {id::SetRepeaterOff, B, "Set repeater OFF", 3480, 7080, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::SetRepeaterOn, B, "Set repeater ON", 6360, 7080, 1695, 375, Magenta, Plain, Left, Open, ""},
    {id::MoreSettings, Kind::CheckBox, "More settings...", 720, 7560, 1815, 375, Dark, Bold, Left, Open, ""},
    {id::GetModemType, B, "Get modem type", 600, 8160, 1695, 375, Olive, Plain, Left, Adv, ""},
    {id::GetSerialNumber, B, "Get serial number", 3480, 8160, 1695, 375, Olive, Plain, Left, Adv, ""},
    {id::GetFirmwareRevision, B, "Get fw revision", 6360, 8160, 1695, 375, Olive, Plain, Left, Adv, ""},
    {id::GetRssiLevel, B, "Get RSSI level", 600, 8760, 1695, 375, Olive, Plain, Left, Adv,
     "Received signal strength. Available up to 7 seconds after last reception. "},
    {id::SignalToggle, B, kShowSignalBar, 3480, 8760, 1695, 375, Olive, Plain, Left, Adv,
     "Graphical signal strength. Turn it off before changing settings."},
    {id::GetNoiseLevel, B, "Get noise level", 6360, 8760, 1695, 375, Olive, Plain, Left, Adv, ""},
    {id::GetOutputPower, B, "Get output power", 600, 9360, 1695, 375, Olive, Plain, Left, Adv, ""},
    {id::SetOutputPower, B, "Set output power", 3480, 9360, 1695, 375, Magenta, Plain, Left, Adv, ""},
    {id::OutputPowerField, E, "1000", 6360, 9360, 1095, 285, Dark, Bold, Ctr, Adv,
     "Output power in milliwatts"},
    {id::OutputPowerUnit, L, "mW", 7680, 9360, 495, 255, Dark, Bold, Left, Adv, ""},
    {id::GetCompatibilityMode, B, "Get compatib. mode", 600, 9960, 1695, 375, Olive, Plain, Left, Adv, ""},
    {id::SetCompatibilityMode, B, "Set compatib. mode", 3480, 9960, 1695, 375, Magenta, Plain, Left, Adv, ""},
    {id::CompatibilityModeField, E, "0", 6360, 9960, 375, 285, Dark, Bold, Ctr, Adv,
     "Press question mark to get info about this."},
    {id::CompatibilityHelp, B, "?", 7800, 9960, 375, 375, Olive, Bold, Left, Adv, ""},
    {id::FactoryDefaults, B, "Set factory defaults", 600, 10920, 1695, 495, Magenta, Plain, Left, Adv,
     "This sets all settings to factory defaults."},
    {id::SaveSettings, B, "Save settings", 3480, 10920, 1695, 495, Magenta, Plain, Left, Open,
     "If settings have been changed Save settings must be pressed or settings are lost in next power cycle. "},
    {id::CloseSoftware, B, "Close software", 6360, 10920, 1815, 495, Olive, Plain, Left, Start,
     "If settings have been changed Save settings must be pressed or settings are lost in next power cycle."},
});

// std::ranges::equal walks both sequences at compile time, projects each row to its name and
// compares it with the role at the same index. Swapping two rows, such as the Rx get and set
// buttons, therefore fails at the first differing pair. The array's fixed size rejects any row
// count other than id::kAll.size(), so together they leave each role exactly one row, in place.
static_assert(std::ranges::equal(kTable, id::kAll, {}, &ControlRow::name),
              "the rows of kTable name the roles of id::kAll, in the same order");

} // namespace controls
