#include "link/response_pane.h"

#include "rules/pane_text.h"

#include <QMouseEvent>
#include <QScrollBar>

ResponsePane::ResponsePane(QWidget* parent) : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &ResponsePane::onEdited);
}

void ResponsePane::setText(const QString& text)
{
    exact_ = text;
    updating_ = true;
    setPlainText(pane::toDisplay(text));
    shown_ = toPlainText();
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    updating_ = false;
    emit Change();
}

void ResponsePane::onEdited()
{
    if (updating_)
        return;
    const QString now = toPlainText();
    if (now == shown_)
        return;
    exact_ = pane::applyDisplayEdit(exact_, shown_, now);
    shown_ = now;
    emit Change();
}

void ResponsePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DblClick();
}
