#pragma once
// The window's controls as data: one row per control, read by one builder.

#include <QRgb>
#include <array>
#include <string_view>

namespace controls {

// The ids of the controls the window wires by hand; every other control is
// reached through a table (the command table, the port-open list, the
// advanced controls) that names it by id.
namespace id {
inline constexpr std::string_view OpenPort = "Command1";
inline constexpr std::string_view ClosePort = "Command36";
inline constexpr std::string_view CloseSoftware = "Command33";
inline constexpr std::string_view PortList = "Combo2";
inline constexpr std::string_view PcRate = "Combo1";
inline constexpr std::string_view ModemRate = "Combo3";
inline constexpr std::string_view Pane = "Text2";
inline constexpr std::string_view MoreSettings = "Check1";
inline constexpr std::string_view SerialFormat = "Text5";
inline constexpr std::string_view GetSerialParams = "Command2";
inline constexpr std::string_view SetSerialParams = "Command21";
inline constexpr std::string_view SaveSettings = "Command11";
inline constexpr std::string_view FactoryDefaults = "Command35";
inline constexpr std::string_view CompatibilityHelp = "Command28";
inline constexpr std::string_view SignalToggle = "Command34";
inline constexpr std::string_view SignalLabel = "Label8";
inline constexpr std::string_view Segment1 = "Shape1";
inline constexpr std::string_view Segment2 = "Shape2";
inline constexpr std::string_view Segment3 = "Shape3";
} // namespace id

enum class Kind { Label, Button, ChooserList, ResponsePane, EntryField, CheckBox, Segment };
enum class Look { Dark, Olive, Magenta, Segment };
enum class Shown { Start, PortOpen, Advanced, Meter };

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

extern const std::array<ControlRow, 58> kTable;

// Tab order over the controls that take the focus (labels keep their places
// in the order but never take it; hidden controls are skipped).
extern const std::array<std::string_view, 55> kTabOrder;

} // namespace controls
