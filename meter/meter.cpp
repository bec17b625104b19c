/*
 * Runs the signal-strength meter on the form. The switch button starts and stops Timer1, and each
 * tick sends an RSSI query. The third tick also enables transmission and the sixth disables it.
 * levelParse turns the pane's text into one of three bar looks. The tick counter Laskuri lives on
 * the form and returns to 0 after the sixth tick.
 */
#include "meter/meter.h"

#include "app/control_table.h"
#include "app/form1.h"
#include "app/signal_segment.h"
#include "console/command_table.h"
#include "wait/wait_with_messages.h"
#include "link/response_pane.h"
#include "link/transport.h"
#include "rules/level_parse.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kShow = QStringLiteral("Show RSSI graph");
const QString kHide = QStringLiteral("Hide RSSI graph");

} // namespace

Meter::Meter(Form1& form) : form_(form)
{
    QObject::connect(form_.button("Command34"), &QPushButton::clicked, &form_, [this] { Command34_Click(); });
    QObject::connect(&form_.Timer1(), &QTimer::timeout, &form_, [this] { Timer1_Timer(); });
}

void Meter::Command34_Click()
{
    QPushButton* sw = form_.button("Command34");
    const QString caption = sw->text();
    // Any other caption does nothing; the button acts only while it reads one of the two texts.
    if (caption == kShow) {
        // levelParse reads the whole pane, so emptying it first means only replies received from
        // now on count.
        form_.Text2()->setText(QString());
        form_.label("Label8")->show();
        form_.Timer1().start();
        sw->setText(kHide);
    } else if (caption == kHide) {
        form_.Timer1().stop();
        sw->setText(kShow);
        for (const char* s : {"Shape1", "Shape2", "Shape3"})
            form_.segment(s)->hide();
        form_.label("Label8")->hide();
        // Switching the meter off sends the disable command whatever tick the cycle had reached.
        form_.transport().SendCommand(controls::qstr(commands::kDisableTransmission));
    }
}

void Meter::Timer1_Timer()
{
    Transport& link = form_.transport();
    // The increment is done in int and cast back to the form's 16-bit counter.
    form_.Laskuri = std::int16_t(form_.Laskuri + 1);
    link.SendCommand(controls::qstr(commands::kRssiQuery));
    if (form_.Laskuri == 3) {
        // The 100 ms pause keeps window events, receives included, running between the query and
        // the enable command.
        waiting::waitWithMessages(100, 0, 0);
        link.SendCommand(controls::qstr(commands::kEnableTransmission));
    }
    // Read afresh: the wait above may have run other handlers.
    if (form_.Laskuri == 6) {
        waiting::waitWithMessages(100, 0, 0);
        link.SendCommand(controls::qstr(commands::kDisableTransmission));
        // The cycle repeats every six ticks: query only on ticks 1, 2, 4 and 5, query and enable
        // on 3, query and disable on 6.
        form_.Laskuri = 0;
    }
}

void Meter::levelParse()
{
    const auto level = level::parseLevel(form_.Text2()->text());
    if (!level)
        return; // no reading: the bar keeps its look
    // RSSI changes only when a reading was parsed.
    form_.RSSI = *level;

    SignalSegment* s1 = form_.segment("Shape1");
    SignalSegment* s2 = form_.segment("Shape2");
    SignalSegment* s3 = form_.segment("Shape3");
    const QColor green = QColor::fromRgb(controls::kGreen);
    const QColor yellow = QColor::fromRgb(controls::kYellow);
    const QColor red = QColor::fromRgb(controls::kRed);
    // Every case sets all three fills: a hidden third segment is reset to green and a hidden
    // second one to yellow, ready for when it shows again.
    switch (level::barLookFor(form_.RSSI)) {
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
