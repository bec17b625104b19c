#pragma once
// The faces the window's fixed layout was drawn for. Its sizes are fixed, so
// the face must fit them: a desktop's own default font (often 10 or 11
// points, and wider) is never taken.

#include <QFont>
#include <QStringList>

namespace faces {

// The face the fixed layout's captions were measured in (Debian package
// fonts-liberation2).
inline const QStringList kPreferred = {QStringLiteral("Liberation Sans")};

struct LayoutFaces {
    QFont window; // every control without a face of its own
    QFont bold;   // the controls the control table marks bold
};

// The first installed of `preferred`, else the toolkit's sans face; at 8
// points, or where that is too wide (as the toolkit's face usually is) at the
// largest smaller size at which every fixed text of the control table fits
// its control.
LayoutFaces forLayout(const QStringList& preferred = kPreferred);

} // namespace faces
