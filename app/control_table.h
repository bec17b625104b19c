#pragma once
// The window's controls as data: one row per control, read by one builder.

#include <QRgb>
#include <QString>
#include <array>
#include <string_view>

namespace controls {

// The tables hold plain ASCII texts.
inline QString qstr(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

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
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kYellow = qRgb(255, 255, 0);
inline constexpr QRgb kGreen = qRgb(0, 255, 0);

extern const std::array<ControlRow, 58> kTable;

// Tab order over the controls that take the focus (labels keep their places
// in the order but never take it; hidden controls are skipped).
extern const std::array<std::string_view, 55> kTabOrder;

// Shown by OpenPort in this order; ClosePort hides them first, in the same order.
extern const std::array<std::string_view, 32> kPortOpenList;

// The advanced buttons: what "More settings..." shows, in this order.
extern const std::array<std::string_view, 15> kAdvancedButtons;

// What unticking "More settings..." hides, and ClosePort after kPortOpenList:
// the advanced buttons, then the signal bar's label.
extern const std::array<std::string_view, 16> kAdvancedHideList;

// The six rates offered by the PC-rate and the modem-rate list.
extern const std::array<std::string_view, 6> kRates;

} // namespace controls
