/*
 * Builds the tool's one fixed-size window from the control table and hands it to the subsystems
 * that drive it. Each row becomes a widget through makeControl, is placed by dividing its twips by
 * kTwipsPerPixel, and is stored in a hash under its row name. The typed lookups search that hash
 * and cast by kind. The constructor makes the serial control and timer, then the controls and tab
 * order, then the subsystems, and finally runs Form_Load.
 */
#include "app/form1.h"

#include "app/control_table.h"
#include "app/signal_segment.h"
#include "console/console.h"
#include "link/chooser_list.h"
#include "link/choosers.h"
#include "serial/serial_port_control.h"
#include "link/port_switch.h"
#include "link/response_pane.h"
#include "link/transport.h"
#include "meter/meter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

using namespace controls;

namespace {

// Formats a colour for a style sheet; kOlive becomes "rgb(192, 192, 0)".
QString rgb(QRgb c) { return QStringLiteral("rgb(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

QFont boldFace()
{
    // Where the face is missing, the nearest sans face at the same size.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

// Dark background with white text for one widget class; a list stacks three such rules so its
// popup and edit field match.
QString darkSheet(const char* widgetClass)
{
    return QStringLiteral("%1 { background-color: %2; color: rgb(255, 255, 255); }")
        .arg(QLatin1String(widgetClass), rgb(kDarkBack));
}

QString buttonSheet(QRgb face)
{
    // The face colour fills both the button and its 2-pixel raised border; the border sinks while
    // pressed and turns near-black while the button has the focus.
    return QStringLiteral("QPushButton { background-color: %1; border: 2px outset %1; padding: 0px; }"
                          "QPushButton:pressed { border-style: inset; }"
                          "QPushButton:focus { border-color: rgb(40, 40, 40); }")
        .arg(rgb(face));
}

QWidget* makeControl(const ControlRow& row, QWidget* parent)
{
    switch (row.kind) {
    case Kind::Label: {
        auto* w = new QLabel(controls::qstr(row.text), parent);
        w->setStyleSheet(darkSheet("QLabel"));
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // setTabOrder checks exactly this policy to pass over labels.
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    }
    case Kind::Button: {
        auto* w = new QPushButton(controls::qstr(row.text), parent);
        w->setStyleSheet(buttonSheet(row.look == Look::Magenta ? kMagenta : kOlive));
        w->setAutoDefault(false);
        w->setFocusPolicy(Qt::StrongFocus);
        return w;
    }
    case Kind::ChooserList: {
        auto* w = new ChooserList(parent);
        w->setStyleSheet(darkSheet("QComboBox") + darkSheet("QComboBox QAbstractItemView")
                         + darkSheet("QLineEdit"));
        w->setMaxVisibleItems(8);
        return w;
    }
    case Kind::ResponsePane: {
        auto* w = new ResponsePane(parent);
        w->setStyleSheet(darkSheet("QPlainTextEdit"));
        return w;
    }
    case Kind::EntryField: {
        auto* w = new QLineEdit(controls::qstr(row.text), parent);
        w->setStyleSheet(darkSheet("QLineEdit"));
        w->setAlignment(row.centred ? Qt::AlignCenter : Qt::AlignLeft);
        return w;
    }
    case Kind::CheckBox: {
        auto* w = new QCheckBox(controls::qstr(row.text), parent);
        w->setStyleSheet(darkSheet("QCheckBox"));
        w->setChecked(false);
        return w;
    }
    case Kind::Segment:
        return new SignalSegment(QColor::fromRgb(row.fill), parent);
    }
    return nullptr;
}

} // namespace

Form1::Form1(EndRun endRun, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      endRun_(std::move(endRun))
{
    // An empty callback is replaced by the default below, so endRun_ can always be called.
    if (!endRun_) {
        endRun_ = [] {
            // Ends wherever it is called from, also inside a paused handler,
            // so no paused operation resumes; the system releases the port.
            std::fflush(nullptr);
            std::_Exit(0);
        };
    }
    setWindowTitle(QStringLiteral("Harkovy's Radio Modem Configuration Tool"));
    setObjectName(QStringLiteral("Form1"));
    // 8790 by 11730 twips is 586 by 782 pixels at 15 twips per pixel.
    setFixedSize(8790 / kTwipsPerPixel, 11730 / kTwipsPerPixel);
    setWindowIcon(QIcon(QStringLiteral(":/resources/lumerack.ico")));
    background_.load(QStringLiteral(":/resources/background.png"));
    // The layout was drawn for a small 8-point face; the toolkit's own
    // default is larger on most desktops and would cut the captions short.
    QFont windowFont = QApplication::font();
    windowFont.setPointSize(8);
    windowFont.setBold(false);
    setFont(windowFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kDarkBack));
    setPalette(pal);
    setAutoFillBackground(true);

    comm_ = new SerialPortControl(this);
    // Created stopped; once started it fires every 1000 ms, and the precise type keeps that
    // interval from being coarsened.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    timer_->setTimerType(Qt::PreciseTimer);

    buildControls();
    setTabOrder();

    // Every control and the tab order are in place before any subsystem is given the window.
    choosers_ = std::make_unique<Choosers>(*this);
    ports_ = std::make_unique<PortSwitch>(*this);
    transport_ = std::make_unique<Transport>(*this);
    console_ = std::make_unique<Console>(*this);
    meter_ = std::make_unique<Meter>(*this);

    Form_Load();
}

Form1::~Form1()
{
    // Closing the window on the way out moves the focus, and a list would
    // report that to handlers whose window is half gone.
    for (QWidget* w : std::as_const(controls_))
        w->blockSignals(true);
    // The serial control is muted as well, and the stopped timer posts no further tick while the
    // members are destroyed.
    comm_->blockSignals(true);
    timer_->stop();
}

void Form1::buildControls()
{
    const QFont bold = boldFace();
    // For example, the row at 2400, 240 sized 1215 by 255 becomes a widget at 160, 16 sized 81 by
    // 17.
    for (const ControlRow& row : kTable) {
        QWidget* w = makeControl(row, this);
        w->setObjectName(controls::qstr(row.name));
        w->setGeometry(row.left / kTwipsPerPixel, row.top / kTwipsPerPixel,
                       row.width / kTwipsPerPixel, row.height / kTwipsPerPixel);
        if (row.bold)
            w->setFont(bold);
        if (!row.tooltip.empty())
            w->setToolTip(controls::qstr(row.tooltip));
        // Hidden rows still get their widget now, so the lookups find them later.
        w->setVisible(row.shown == Shown::Start);
        controls_.insert(controls::qstr(row.name), w);
    }
    pane_ = static_cast<ResponsePane*>(control("Text2"));
    check_ = static_cast<QCheckBox*>(control("Check1"));
    for (std::string_view name : {"Combo1", "Combo3"})
        for (std::string_view rate : kRates)
            list(name)->addItem(controls::qstr(rate));
}

void Form1::setTabOrder()
{
    QWidget* previous = nullptr;
    // Each focusable control is chained after the previous one, so the sequence PcRate,
    // PcRateLabel, PortList links PcRate straight to PortList.
    for (std::string_view name : kTabOrder) {
        QWidget* w = control(name);
        if (w->focusPolicy() == Qt::NoFocus)
            continue; // labels keep their place but never take the focus
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// A name missing from the hash gives nullptr, and each typed lookup also gives nullptr when the
// widget is of another kind, since qobject_cast checks the type.
QWidget* Form1::control(std::string_view name) const { return controls_.value(controls::qstr(name)); }
QPushButton* Form1::button(std::string_view name) const { return qobject_cast<QPushButton*>(control(name)); }
ChooserList* Form1::list(std::string_view name) const { return qobject_cast<ChooserList*>(control(name)); }
QLineEdit* Form1::field(std::string_view name) const { return qobject_cast<QLineEdit*>(control(name)); }
QLabel* Form1::label(std::string_view name) const { return qobject_cast<QLabel*>(control(name)); }
SignalSegment* Form1::segment(std::string_view name) const { return qobject_cast<SignalSegment*>(control(name)); }

void Form1::Form_Load()
{
    choosers_->fillComPortList();
    pane_->setText(QString());
    // Runs only after the port list has been filled.
    choosers_->restoreRemembered();
}

void Form1::Form_Activate() { choosers_->copyOnActivation(); }

void Form1::endRun() { endRun_(); }

void Form1::paintEvent(QPaintEvent* event)
{
    // If the picture failed to load, the default paint runs, and the palette's dark fill still
    // shows.
    if (background_.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, background_); // unscaled; the two rows below the client area are cut off
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show centres the frame, title bar included, on the screen's free area and
    // focuses Command1; later shows leave position and focus alone.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (QScreen* s = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    button("Command1")->setFocus(Qt::OtherFocusReason);
    activateWindow();
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // activatedOnce_ limits Form_Activate to the first activation, not each return to the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activatedOnce_) {
        activatedOnce_ = true;
        Form_Activate();
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Nothing is sent and nothing is stored; the run ends at once, also
    // when a handler is paused in a wait.
    event->accept();
    // With the default endRun_ the process exits inside this call, so neither the destructor nor
    // anything after it runs.
    endRun();
}
