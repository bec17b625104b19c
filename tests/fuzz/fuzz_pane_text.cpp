// The response pane's rules driven the way the modem and the technician
// drive them: replies received, edits of what the widget holds (also a widget
// out of step with the pane), and the change rule after each edit. Checked
// after every step:
// - a reply received leaves the pane within its limit, ending with that reply
//   and its CR LF (their last kLimit characters at most), and what the pane
//   held is kept whenever there is room for it;
// - after an edit the exact text's lines are, one by one, the lines the
//   widget shows; no lone CR or LF appears; what the edit left alone keeps
//   its exact characters; a change event that changes nothing leaves the
//   exact text alone;
// - a widget in step with the pane reads back as the exact text's display,
//   character for character;
// - the display mapping is CR LF, then a lone CR, replaced by LF.

#include "harness.h"
#include "rules/pane_text.h"

#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The lines of the exact text, split at CR LF, a lone CR or a lone LF.
QStringList exactLines(const QString& exact)
{
    return QString(exact).replace(kCrLf, QStringLiteral("\n")).replace(u'\r', u'\n').split(u'\n');
}

struct LoneBreaks {
    qsizetype cr;
    qsizetype lf;
};

LoneBreaks loneBreaks(const QString& text)
{
    const qsizetype pairs = text.count(kCrLf);
    return {text.count(u'\r') - pairs, text.count(u'\n') - pairs};
}

// How many exact characters the first `count` display characters stand for.
qsizetype exactLength(const QString& exact, qsizetype count)
{
    qsizetype i = 0;
    for (; count > 0; --count)
        i += exact.mid(i, 2) == kCrLf ? 2 : 1;
    return i;
}

// The lead the old and new display share, and the tail they share after it.
struct Unchanged {
    qsizetype lead = 0;
    qsizetype tail = 0;
};

Unchanged unchanged(const QString& oldShown, const QString& newShown)
{
    Unchanged u;
    const qsizetype shorter = qMin(oldShown.size(), newShown.size());
    while (u.lead < shorter && oldShown[u.lead] == newShown[u.lead])
        ++u.lead;
    while (u.lead + u.tail < shorter
           && oldShown[oldShown.size() - 1 - u.tail] == newShown[newShown.size() - 1 - u.tail])
        ++u.tail;
    return u;
}

// What the modem sends arrives one character per byte.
QString asReceived(QString text)
{
    text.removeIf([](QChar c) { return c.unicode() > 0xff; });
    return text;
}

// The characters a text widget holds for a text set or typed into it: each
// line break (CR LF, a lone CR or LF, a paragraph separator) is one paragraph
// separator, the rest as it came.
QString intoWidget(const QString& text)
{
    QString out = QString(text).replace(kCrLf, QStringLiteral("\n"));
    for (QChar& c : out) {
        if (c == u'\r' || c == u'\n')
            c = QChar::ParagraphSeparator;
    }
    return out;
}

void checkDisplay(const QString& exact)
{
    const QString want = exactLines(exact).join(u'\n');
    const QString got = pane::toDisplay(exact);
    fuzz::require(got == want, [&] {
        return QStringLiteral("toDisplay(%1) gave %2").arg(fuzz::shown(exact), fuzz::shown(got));
    });
}

QString received(const QString& held, const QString& reply)
{
    const QString got = pane::afterReceive(held, reply);
    const auto call = [&](const char* fault) {
        return [&, fault] {
            return QStringLiteral("afterReceive(%1, %2) gave %3: %4")
                .arg(fuzz::shown(held), fuzz::shown(reply), fuzz::shown(got), QLatin1String(fault));
        };
    };
    fuzz::require(got.size() <= pane::kLimit, call("over the limit"));
    fuzz::require(got.endsWith((reply + kCrLf).right(pane::kLimit)), call("the reply was cut"));
    if (held.size() + reply.size() + kCrLf.size() <= pane::kLimit)
        fuzz::require(got == held + reply + kCrLf, call("the held text was lost"));
    else
        fuzz::require(got.size() == qMin(reply.size() + kCrLf.size(), qsizetype(pane::kLimit)),
                      call("stale text kept"));
    return got;
}

QString edited(const QString& exact, const QString& oldShown, const QString& newShown)
{
    const QString got = pane::applyDisplayEdit(exact, oldShown, newShown);
    const auto call = [&](const char* fault) {
        return [&, fault] {
            return QStringLiteral("applyDisplayEdit(%1, %2, %3) gave %4: %5")
                .arg(fuzz::shown(exact), fuzz::shown(oldShown), fuzz::shown(newShown), fuzz::shown(got),
                     QLatin1String(fault));
        };
    };
    if (newShown == oldShown) {
        fuzz::require(got == exact, call("changed without an edit"));
        return got;
    }
    fuzz::require(exactLines(got) == newShown.split(u'\n'), call("its lines differ from the widget's"));

    // Typed line breaks become CR LF, so no lone CR or LF can appear.
    const LoneBreaks before = loneBreaks(exact);
    const LoneBreaks after = loneBreaks(got);
    fuzz::require(after.cr <= before.cr && after.lf <= before.lf,
                  call("a lone line break appeared"));

    // What the edit did not touch keeps its exact characters, line breaks as
    // received; only the tail's first character may become part of the edit,
    // where keeping it would join two breaks into one.
    if (oldShown == pane::toDisplay(exact)) {
        const Unchanged u = unchanged(oldShown, newShown);
        const qsizetype lead = exactLength(exact, u.lead);
        const qsizetype tail = exact.size() - exactLength(exact, oldShown.size() - qMax(u.tail - 1, 0));
        fuzz::require(lead + tail <= got.size() && got.left(lead) == exact.left(lead)
                          && got.right(tail) == exact.right(tail),
                      call("the text around the edit changed"));
    }
    return got;
}

QString changed(const QString& text)
{
    const QString got = pane::afterChange(text);
    fuzz::require(got == (text.size() > pane::kLimit ? QString() : text), [&] {
        return QStringLiteral("afterChange(%1) gave %2").arg(fuzz::shown(text), fuzz::shown(got));
    });
    return got;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    QString exact = asReceived(in.text()); // what earlier replies left
    checkDisplay(exact);
    // The widget holds the exact text's display, set from it or edited since,
    // unless it was put out of step.
    QString widget = intoWidget(pane::toDisplay(exact));
    bool inStep = true;

    while (!in.atEnd()) {
        switch (in.byte() % 3) {
        case 0:
            exact = received(exact, asReceived(in.text()));
            widget = intoWidget(pane::toDisplay(exact));
            inStep = true;
            break;
        case 1: {
            const qsizetype at = in.word() % (widget.size() + 1);
            const qsizetype removed = in.word() % (widget.size() - at + 1);
            const QString newWidget = widget.left(at) + intoWidget(in.text()) + widget.mid(at + removed);
            const QString oldShown = pane::fromWidgetText(widget);
            const QString newShown = pane::fromWidgetText(newWidget);
            const QString afterEdit = edited(exact, oldShown, newShown);
            exact = changed(afterEdit);
            // The widget keeps what was typed unless the change rule set it afresh.
            widget = exact.size() == afterEdit.size() ? newWidget : intoWidget(pane::toDisplay(exact));
            inStep = inStep || newShown != oldShown;
            break;
        }
        default:
            widget = intoWidget(in.text());
            inStep = false;
            break;
        }
        checkDisplay(exact);
        if (inStep) {
            const QString shown = pane::fromWidgetText(widget);
            fuzz::require(shown == pane::toDisplay(exact), [&] {
                return QStringLiteral("the widget reads %1 for the exact text %2")
                    .arg(fuzz::shown(shown), fuzz::shown(exact));
            });
        }
    }
    return 0;
}
