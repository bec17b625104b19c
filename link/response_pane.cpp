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
    connect(this, &ResponsePane::changed, this, &ResponsePane::applyLimit);
}

ResponsePane::~ResponsePane()
{
    // The text widget below tears its document down after this part is gone.
    disconnect(this, &QPlainTextEdit::textChanged, this, &ResponsePane::onEdited);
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
    emit changed();
}

void ResponsePane::showReceived(const QString& received) { setText(pane::afterReceive(exact_, received)); }

void ResponsePane::onEdited()
{
    if (updating_)
        return;
    const QString now = toPlainText();
    if (now == shown_)
        return;
    exact_ = pane::applyDisplayEdit(exact_, shown_, now);
    shown_ = now;
    emit changed();
}

void ResponsePane::applyLimit()
{
    const QString kept = pane::afterChange(exact_);
    if (kept.size() != exact_.size())
        setText(kept);
}

void ResponsePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    setText(QString());
}
