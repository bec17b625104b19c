#include "app/main_window.h"

#include "app/control_table.h"
#include "app/ending_signals.h"
#include "console/command_table.h"
#include "console/console.h"
#include "link/chooser_list.h"
#include "link/modem_link.h"
#include "link/port_choosers.h"
#include "link/port_switch.h"
#include "link/response_pane.h"
#include "meter/signal_meter.h"
#include "meter/signal_segment.h"
#include "rules/ascii_text.h"
#include "serial/serial_port_control.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

using namespace controls;

namespace {

QString rgb(QRgb c) { return QStringLiteral("rgb(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

QString darkSheet(const char* widgetClass)
{
    return QStringLiteral("%1 { background-color: %2; color: rgb(255, 255, 255); }")
        .arg(QLatin1String(widgetClass), rgb(kDarkBack));
}

QString buttonSheet(QRgb face)
{
    return QStringLiteral("QPushButton { background-color: %1; border: %2px outset %1; padding: 0px; }"
                          "QPushButton:pressed { border-style: inset; }"
                          "QPushButton:focus { border-color: rgb(40, 40, 40); }")
        .arg(rgb(face))
        .arg(kButtonBorderPx);
}

QWidget* makeControl(const ControlRow& row, QWidget* parent)
{
    switch (row.kind) {
    case Kind::Label: {
        auto* w = new QLabel(fromAscii(row.text), parent);
        w->setStyleSheet(darkSheet("QLabel"));
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    }
    case Kind::Button: {
        auto* w = new QPushButton(fromAscii(row.text), parent);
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
        auto* w = new QLineEdit(fromAscii(row.text), parent);
        w->setStyleSheet(darkSheet("QLineEdit"));
        w->setAlignment(row.centred ? Qt::AlignCenter : Qt::AlignLeft);
        return w;
    }
    case Kind::CheckBox: {
        auto* w = new QCheckBox(fromAscii(row.text), parent);
        w->setStyleSheet(darkSheet("QCheckBox"));
        w->setChecked(false);
        return w;
    }
    case Kind::Segment:
        return new SignalSegment(QColor::fromRgb(row.fill), parent);
    }
    return nullptr;
}

// Each control gets its face itself, so no font a desktop sets for a kind of
// control comes through. A list's edit field and entries take no font from
// the list (its style sheet stops that), so they get theirs too.
void applyFace(QWidget* w, const QFont& face)
{
    w->setFont(face);
    if (auto* list = qobject_cast<ChooserList*>(w)) {
        list->lineEdit()->setFont(face);
        list->view()->setFont(face);
    }
}

} // namespace

MainWindow::MainWindow(EndRun endRun, const faces::LayoutFaces& layoutFaces, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      endRun_(std::move(endRun))
{
    if (!endRun_) {
        endRun_ = [] {
            // Ends wherever it is called from, also inside a paused handler,
            // so no paused operation resumes.
            std::fflush(nullptr);
            std::_Exit(0);
        };
    }
    setWindowTitle(QStringLiteral("Harkovy's Radio Modem Configuration Tool"));
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(8790 / kTwipsPerPixel, 11730 / kTwipsPerPixel);
    background_.load(QStringLiteral(":/resources/background.png"));
    setFont(layoutFaces.window);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kDarkBack));
    setPalette(pal);
    setAutoFillBackground(true);

    port_ = new SerialPortControl(this);
    buildControls(layoutFaces);
    setTabOrder();
    compose();

    choosers_->fillPortList();
    pane_->setText(QString());
    choosers_->restoreRemembered();
}

void MainWindow::buildControls(const faces::LayoutFaces& layoutFaces)
{
    for (const ControlRow& row : kTable) {
        QWidget* w = makeControl(row, this);
        w->setObjectName(fromAscii(row.name));
        w->setGeometry(row.left / kTwipsPerPixel, row.top / kTwipsPerPixel,
                       row.width / kTwipsPerPixel, row.height / kTwipsPerPixel);
        applyFace(w, row.bold ? layoutFaces.bold : layoutFaces.window);
        if (!row.tooltip.empty())
            w->setToolTip(fromAscii(row.tooltip));
        w->setVisible(row.shown == Shown::Start);
        byId_.insert(fromAscii(row.name), w);
    }
}

template <class W> W& MainWindow::control(std::string_view id) const
{
    W* w = qobject_cast<W*>(byId_.value(fromAscii(id)));
    if (!w)
        qFatal("control table: no %s of the expected kind", std::string(id).c_str());
    return *w;
}

template <class Ids> QList<QWidget*> MainWindow::controls(const Ids& ids) const
{
    QList<QWidget*> list;
    for (std::string_view id : ids)
        list << &control<QWidget>(id);
    return list;
}

void MainWindow::setTabOrder()
{
    QWidget* previous = nullptr;
    for (std::string_view id : kTabOrder) {
        QWidget* w = &control<QWidget>(id);
        if (w->focusPolicy() == Qt::NoFocus)
            continue; // labels keep their place but never take the focus
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void MainWindow::compose()
{
    pane_ = &control<ResponsePane>(id::Pane);
    link_ = new ModemLink(*port_, this);
    choosers_ = new PortChoosers(control<ChooserList>(id::PortList), control<ChooserList>(id::PcRate),
                                 control<ChooserList>(id::ModemRate), this);

    QList<QWidget*> advancedShown = controls(commands::kAdvancedControls);
    QList<QWidget*> advancedHidden = advancedShown;
    advancedHidden << &control<QLabel>(id::SignalLabel);

    portSwitch_ = new PortSwitch({*port_, *choosers_, control<QPushButton>(id::OpenPort),
                                  controls(kPortOpenControls), advancedHidden, this},
                                 this);
    console_ = new Console({*link_, *portSwitch_, *port_, *pane_, control<QCheckBox>(id::MoreSettings),
                            control<ChooserList>(id::ModemRate), control<QLineEdit>(id::SerialFormat),
                            advancedShown, advancedHidden, this, [this] { endRun_(); }},
                           this);
    meter_ = new SignalMeter({*link_, *pane_, control<QPushButton>(id::SignalToggle),
                              control<QLabel>(id::SignalLabel),
                              {&control<SignalSegment>(id::Segment1), &control<SignalSegment>(id::Segment2),
                               &control<SignalSegment>(id::Segment3)}},
                             this);

    // A line that hangs up has closed the port already; the window says so at
    // once rather than at the next press. The port-closed state hides the pane,
    // which keeps its text; the signal segments on show stay on show, and a
    // running meter keeps polling (its queries find the port closed).
    connect(port_, &SerialPortControl::hungUp, portSwitch_, &PortSwitch::showPortClosed);
    // What the modem sent shows in the pane first; the meter then reads it there.
    connect(link_, &ModemLink::received, this, [this](const QString& text) {
        pane_->showReceived(text);
        meter_->afterReceive();
    });
    wireButtons();
}

void MainWindow::wireButtons()
{
    auto onClick = [this](std::string_view id, QObject* context, auto handler) {
        connect(&control<QPushButton>(id), &QPushButton::clicked, context, handler);
    };
    for (const auto& row : commands::kFixed)
        onClick(row.button, console_, [this, command = row.command] { console_->sendFixed(command); });
    for (const auto& row : commands::kFromField) {
        const QLineEdit* field = &control<QLineEdit>(row.field);
        onClick(row.button, console_, [this, prefix = row.prefix, field] { console_->sendFromField(prefix, *field); });
    }
    onClick(id::CompatibilityHelp, console_, [this] { console_->showCompatibilityHelp(); });
    onClick(id::GetSerialParams, console_, [this] { console_->getSerialParams(); });
    onClick(id::SetSerialParams, console_, [this] { console_->setSerialParams(); });
    onClick(id::SaveSettings, console_, [this] { console_->saveSettings(); });
    onClick(id::FactoryDefaults, console_, [this] { console_->setFactoryDefaults(); });
    onClick(id::CloseSoftware, console_, [this] { console_->closeSoftware(); });
    onClick(id::OpenPort, portSwitch_, [this] { portSwitch_->openPort(); });
    onClick(id::ClosePort, portSwitch_, [this] { portSwitch_->closePort(); });
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    if (background_.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, background_); // unscaled; the two rows below the client area are cut off
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (QScreen* s = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    control<QPushButton>(id::OpenPort).setFocus(Qt::OtherFocusReason);
    activateWindow();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activatedOnce_) {
        activatedOnce_ = true;
        choosers_->copyPcRateToModemRate();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    endAsClosed();
}

void MainWindow::givePortBack()
{
    // Frames already written still drain, but nothing new goes out.
    port_->setOpen(false);
}

void MainWindow::endAsClosed()
{
    // The run ends at once, also when a handler is paused in a wait.
    givePortBack();
    endRun_();
}

void MainWindow::endOnTerminationSignals()
{
    auto* endings = new EndingSignals(this);
    connect(endings, &EndingSignals::arrived, this, [this](int signalNumber) {
        // As the close box, but the process ends by the signal itself, so
        // that a shell or a service manager can tell it was stopped.
        givePortBack();
        EndingSignals::endBy(signalNumber);
    });
}
