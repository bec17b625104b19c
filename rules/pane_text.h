#pragma once
// The response pane's rules on its exact text, apart from any widget.
// CR and LF are one character each; the widget only displays this text.

#include <QString>

namespace pane {

inline constexpr int kLimit = 100;

// The change rule: a text longer than kLimit becomes empty.
QString afterChange(const QString& text);

// What the pane holds after received text arrives: the current text, the
// received text and CR LF. When that would pass kLimit the pane starts afresh
// with the received text and its CR LF, keeping its last kLimit characters if
// that alone is longer, so a reply is never thrown away unseen.
QString afterReceive(const QString& current, const QString& received);

// The text a widget shows for the exact text: CR LF, a lone CR and a lone LF
// each become one '\n'.
QString toDisplay(const QString& exact);

// The displayed text read back from the characters a text widget holds
// (QTextDocument::toRawText()): its paragraph and line separators are line
// breaks and every other character is itself, a no-break space too, so that
// the text toDisplay gave reads back unchanged.
QString fromWidgetText(const QString& widgetText);

// Carries an edit the technician made in the displayed text back into the
// exact text: the unchanged lead and tail keep their exact characters (line
// breaks as received), and a line break typed in the edit becomes CR LF. The
// result always shows as newDisplay: a lone LF that a deletion would bring
// next to a lone CR becomes CR LF, so that the two stay two breaks.
QString applyDisplayEdit(const QString& exact, const QString& oldDisplay, const QString& newDisplay);

} // namespace pane
