#include "app/layout_faces.h"

#include "app/control_table.h"
#include "rules/ascii_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

namespace faces {

namespace {

constexpr double kLayoutPoints = 8;
constexpr double kSmallestPoints = 5;
constexpr double kStepPoints = 0.5;

using namespace controls;

QFont face(const QStringList& families, bool bold, double points)
{
    // Every attribute that decides the width is set here, so nothing of the
    // application's font comes through.
    QFont f;
    f.setFamilies(families);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    f.setLetterSpacing(QFont::PercentageSpacing, 100);
    f.setWordSpacing(0);
    return f;
}

// The toolkit's sans face, asked of the font configuration and not of the
// application font, which the desktop may have set to anything.
QString toolkitSans()
{
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    return f.defaultFamily();
}

// The width a control of this kind leaves its text: the buttons' border of
// their style sheet, the check box's indicator, the entry field's frame and
// inner margins.
int roomFor(const ControlRow& row)
{
    const int width = row.width / kTwipsPerPixel;
    const QStyle* style = QApplication::style();
    switch (row.kind) {
    case Kind::Button:
        return width - 2 * kButtonBorderPx;
    case Kind::CheckBox:
        return width - style->pixelMetric(QStyle::PM_IndicatorWidth)
               - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    case Kind::EntryField:
        return width - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) - 2 * 2;
    default:
        return width;
    }
}

bool everyTextFits(const LayoutFaces& f)
{
    const QFontMetrics regular(f.window);
    const QFontMetrics bold(f.bold);
    for (const ControlRow& row : kTable) {
        if (row.text.empty())
            continue;
        const QFontMetrics& m = row.bold ? bold : regular;
        if (m.horizontalAdvance(fromAscii(row.text)) > roomFor(row))
            return false;
    }
    return true;
}

} // namespace

LayoutFaces forLayout(const QStringList& preferred)
{
    // The bold controls use the window font's faces in bold.
    const QStringList families = preferred + QStringList{toolkitSans()};
    const auto at = [&](double points) {
        return LayoutFaces{face(families, false, points), face(families, true, points)};
    };
    double points = kLayoutPoints;
    LayoutFaces faces = at(points);
    while (!everyTextFits(faces) && points - kStepPoints >= kSmallestPoints) {
        points -= kStepPoints;
        faces = at(points);
    }
    return faces;
}

} // namespace faces
