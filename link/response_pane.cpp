#include "link/response_pane.h"

#include "rules/pane_text.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

ResponsePane::ResponsePane(QWidget* parent) : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    // The text area lays its own ground (paintEvent), so nothing under it,
    // the window's picture and the frame, is drawn again when the text changes.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    showTimer_ = new QTimer(this);
    showTimer_->setSingleShot(true);
    showTimer_->setTimerType(Qt::PreciseTimer);
    connect(showTimer_, &QTimer::timeout, this, &ResponsePane::showExact);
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
    showExact();
    emit changed();
}

void ResponsePane::showReceived(const QString& received)
{
    exact_ = pane::afterReceive(exact_, received);
    // Laying out and drawing the box for every line of a stream costs more
    // than everything else; no eye follows a box redrawn faster than this.
    const qint64 since = lastShown_.isValid() ? lastShown_.elapsed() : kRedrawGapMs;
    if (since >= kRedrawGapMs) {
        showExact();
    } else {
        behind_ = true;
        if (!showTimer_->isActive())
            showTimer_->start(int(kRedrawBoundMs - since));
    }
    emit changed();
}

void ResponsePane::showExact()
{
    showTimer_->stop();
    behind_ = false;
    lastShown_.start();
    updating_ = true;
    setPlainText(pane::toDisplay(exact_));
    shown_ = displayed();
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    updating_ = false;
}

void ResponsePane::catchUp(const QEvent* event)
{
    if (!behind_)
        return;
    // Typing, clicking or dropping text works on what the pane holds.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::FocusIn:
    case QEvent::DragEnter:
    case QEvent::Drop:
        showExact();
        break;
    default:
        break;
    }
}

void ResponsePane::paintEvent(QPaintEvent* event)
{
    QPainter(viewport()).fillRect(event->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
    QPlainTextEdit::paintEvent(event);
}

bool ResponsePane::event(QEvent* event)
{
    catchUp(event);
    return QPlainTextEdit::event(event);
}

bool ResponsePane::viewportEvent(QEvent* event)
{
    catchUp(event);
    return QPlainTextEdit::viewportEvent(event);
}

void ResponsePane::onEdited()
{
    if (updating_)
        return;
    const QString now = displayed();
    if (now == shown_)
        return;
    exact_ = pane::applyDisplayEdit(exact_, shown_, now);
    shown_ = now;
    emit changed();
}

QString ResponsePane::displayed() const
{
    // Not toPlainText(): it turns a no-break space into a plain one, and the
    // box would no longer read as the text it was given.
    return pane::fromWidgetText(document()->toRawText());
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
