/*
 * Paints one bar segment, its fill colour framed in black, and repaints only when setFill gets a
 * different colour.
 */
#include "meter/signal_segment.h"

#include <QPainter>

SignalSegment::SignalSegment(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill)
{
    // Every paint fills the whole rectangle, so Qt need not erase behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SignalSegment::setFill(QColor fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    update();
}

void SignalSegment::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
