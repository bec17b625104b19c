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

extern const std::array<ControlRow, 58> kTable;

// Tab order over the controls that take the focus (labels keep their places
// in the order but never take it; hidden controls are skipped).
extern const std::array<std::string_view, 55> kTabOrder;

} // namespace controls
