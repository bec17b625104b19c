#pragma once
// The tool's one window. It builds every control from the control table,
// creates the serial port and the subsystems, and wires them together; no
// subsystem knows the window.

#include "app/layout_faces.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string_view>

class Console;
class ModemLink;
class PortChoosers;
class PortSwitch;
class ResponsePane;
class SerialPortControl;
class SignalMeter;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // How the run ends: by default the process ends at once, wherever the
    // call comes from (also from inside a paused handler). Tests pass their own.
    using EndRun = std::function<void()>;

    explicit MainWindow(EndRun endRun = {}, const faces::LayoutFaces& layoutFaces = faces::forLayout(),
                        QWidget* parent = nullptr);

    // Ends the run as the close box does: nothing is sent or stored, and the
    // port is given back first so that its lock file goes with it.
    void endAsClosed();
    // From now on SIGTERM, SIGINT and SIGHUP end the run as the close box does,
    // and the process then ends by that signal.
    void endOnTerminationSignals();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(const faces::LayoutFaces& layoutFaces);
    void setTabOrder();
    void compose();
    void wireButtons();
    void givePortBack(); // on the way out: closed, so that its lock file goes too

    // The control with this id, of this kind; a wrong id or kind stops the
    // program at start, never later.
    template <class W> W& control(std::string_view id) const;
    template <class Ids> QList<QWidget*> controls(const Ids& ids) const;

    EndRun endRun_;
    QHash<QString, QWidget*> byId_;
    SerialPortControl* port_ = nullptr;
    ResponsePane* pane_ = nullptr;
    ModemLink* link_ = nullptr;
    PortChoosers* choosers_ = nullptr;
    PortSwitch* portSwitch_ = nullptr;
    Console* console_ = nullptr;
    SignalMeter* meter_ = nullptr;
    QPixmap background_;
    bool shownOnce_ = false;
    bool activatedOnce_ = false;
};
