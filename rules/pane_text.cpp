#include "rules/pane_text.h"

#include <QList>

namespace pane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// For each display position (and one past the end), where it starts in the
// exact text: a display '\n' covers the one or two exact characters of its
// line break.
QList<qsizetype> exactStarts(const QString& exact)
{
    QList<qsizetype> starts;
    starts.reserve(exact.size() + 1);
    qsizetype i = 0;
    while (i < exact.size()) {
        starts.append(i);
        if (exact[i] == u'\r' && i + 1 < exact.size() && exact[i + 1] == u'\n')
            i += 2;
        else
            ++i;
    }
    starts.append(exact.size());
    return starts;
}

// A line break typed or pasted into the widget goes to the modem's way.
QString typedToExact(const QString& display)
{
    QString out = toDisplay(display);
    out.replace(QChar(u'\n'), kCrLf);
    return out;
}

} // namespace

QString afterChange(const QString& text)
{
    return text.size() > kLimit ? QString() : text;
}

QString afterReceive(const QString& current, const QString& received)
{
    if (current.size() + received.size() + kCrLf.size() <= kLimit)
        return current + received + kCrLf;
    const QString fresh = received + kCrLf;
    return fresh.size() > kLimit ? fresh.right(kLimit) : fresh;
}

QString toDisplay(const QString& exact)
{
    QString out;
    out.reserve(exact.size());
    for (qsizetype i = 0; i < exact.size(); ++i) {
        const QChar c = exact[i];
        if (c == u'\r') {
            if (i + 1 < exact.size() && exact[i + 1] == u'\n')
                ++i;
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

QString fromWidgetText(const QString& widgetText)
{
    QString out = widgetText;
    for (QChar& c : out) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return out;
}

QString applyDisplayEdit(const QString& exact, const QString& oldDisplay, const QString& newDisplay)
{
    if (oldDisplay == newDisplay)
        return exact;

    const QList<qsizetype> starts = exactStarts(exact);
    // A widget out of step with the exact text: positions cannot be mapped,
    // so what it shows is taken as typed.
    if (starts.size() != oldDisplay.size() + 1 || toDisplay(exact) != oldDisplay)
        return typedToExact(newDisplay);

    const qsizetype oldLen = oldDisplay.size();
    const qsizetype newLen = newDisplay.size();
    qsizetype prefix = 0;
    while (prefix < oldLen && prefix < newLen && oldDisplay[prefix] == newDisplay[prefix])
        ++prefix;
    qsizetype suffix = 0;
    const qsizetype maxSuffix = qMin(oldLen, newLen) - prefix;
    while (suffix < maxSuffix && oldDisplay[oldLen - 1 - suffix] == newDisplay[newLen - 1 - suffix])
        ++suffix;

    const qsizetype leadEnd = starts[prefix];
    qsizetype tailStart = starts[oldLen - suffix];
    // With nothing put in their place, a lone CR ending the lead and a lone
    // LF starting the tail would meet and read as one CR LF, losing a line
    // the widget shows; that LF is taken into the edit and so becomes a
    // break of its own.
    if (prefix + suffix == newLen && leadEnd > 0 && exact[leadEnd - 1] == u'\r'
        && tailStart < exact.size() && exact[tailStart] == u'\n') {
        --suffix;
        tailStart = starts[oldLen - suffix];
    }
    return exact.left(leadEnd) + typedToExact(newDisplay.mid(prefix, newLen - prefix - suffix))
           + exact.mid(tailStart);
}

} // namespace pane
