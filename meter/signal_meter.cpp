/*
 * The meter as a self-contained object. It owns a one-second precise timer, a 16-bit tick counter
 * and the last level. It takes the toggle, label, pane, modem link and three segments from its
 * parts. afterReceive must be called after each receive for the bar to follow the pane while
 * polling runs.
 */
#include "meter/signal_meter.h"

#include "console/command_table.h"
#include "link/modem_link.h"
#include "link/response_pane.h"
#include "meter/signal_segment.h"
#include "rules/ascii_text.h"
#include "rules/level_parse.h"
#include "wait/wait_with_messages.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

SignalMeter::SignalMeter(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), timer_(new QTimer(this))
{
    // With a cycle of six ticks, the enable and disable commands go out about three seconds apart.
    timer_->setInterval(1000);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(&parts_.toggle, &QPushButton::clicked, this, &SignalMeter::toggleSignalBar);
    connect(timer_, &QTimer::timeout, this, &SignalMeter::pollTick);
}

void SignalMeter::toggleSignalBar()
{
    QPushButton& toggle = parts_.toggle;
    const QString caption = toggle.text();
    // Captions are compared with the exact show and hide texts; any other caption is ignored.
    if (caption == fromAscii(kShowSignalBar)) {
        // Emptying the pane keeps text received before the meter started out of showLevel's parse.
        parts_.pane.setText(QString());
        parts_.label.show();
        timer_->start();
        toggle.setText(fromAscii(kHideSignalBar));
    } else if (caption == fromAscii(kHideSignalBar)) {
        timer_->stop();
        toggle.setText(fromAscii(kShowSignalBar));
        for (SignalSegment* s : parts_.segments)
            s->hide();
        parts_.label.hide();
        // The disable command goes out whatever point the cycle had reached.
        parts_.link.sendCommand(fromAscii(commands::kDisableTransmission));
    }
}

void SignalMeter::pollTick()
{
    ModemLink& link = parts_.link;
    tickCount_ = std::int16_t(tickCount_ + 1);
    link.sendCommand(fromAscii(commands::kRssiQuery));
    if (tickCount_ == 3) {
        // During this pause other handlers may run, including a receive that calls afterReceive.
        waiting::waitWithMessages(100, 0, 0);
        link.sendCommand(fromAscii(commands::kEnableTransmission));
    }
    // Read afresh: the wait above may have run other handlers.
    if (tickCount_ == 6) {
        waiting::waitWithMessages(100, 0, 0);
        link.sendCommand(fromAscii(commands::kDisableTransmission));
        // Reset only here, so the count runs 1 to 6 and starts again.
        tickCount_ = 0;
    }
}

void SignalMeter::afterReceive()
{
    // Receives while the bar is off leave rssi_ and the segments untouched.
    if (timer_->isActive())
        showLevel();
}

void SignalMeter::showLevel()
{
    const auto level = level::parseLevel(parts_.pane.text());
    if (!level)
        return; // no reading: the bar keeps its look
    rssi_ = *level;

    // segments unpacks into exactly three; s1 is the one lit alone in red.
    auto [s1, s2, s3] = parts_.segments;
    const QColor green = QColor::fromRgb(kSegmentGreen);
    const QColor yellow = QColor::fromRgb(kSegmentYellow);
    const QColor red = QColor::fromRgb(kSegmentRed);
    // Each look sets all three fills, so a segment shown later starts with its usual colour.
    switch (level::barLookFor(rssi_)) {
    case level::BarLook::ThreeGreen:
        s3->show(); s3->setFill(green);
        s2->show(); s2->setFill(green);
        s1->show(); s1->setFill(green);
        break;
    case level::BarLook::TwoYellow:
        s2->show(); s2->setFill(yellow);
        s1->show(); s1->setFill(yellow);
        s3->hide(); s3->setFill(green);
        break;
    case level::BarLook::OneRed:
        s1->show(); s1->setFill(red);
        s2->hide(); s2->setFill(yellow);
        s3->hide(); s3->setFill(green);
        break;
    }
}
