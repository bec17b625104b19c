#pragma once
// The tool's one window: every control of every subsystem, the serial
// control, the meter's timer and the two window-level values.

#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ChooserList;
class ResponsePane;
class SignalSegment;
class SerialPortControl;
class Choosers;
class PortSwitch;
class Transport;
class Console;
class Meter;

class Form1 : public QWidget {
    Q_OBJECT
public:
    // How the run ends: by default the process ends at once, wherever the
    // call comes from (also from inside a paused handler). Tests pass their own.
    using EndRun = std::function<void()>;

    explicit Form1(EndRun endRun = {}, QWidget* parent = nullptr);
    ~Form1() override;

    QWidget* control(std::string_view name) const;
    QPushButton* button(std::string_view name) const;
    ChooserList* list(std::string_view name) const;
    QLineEdit* field(std::string_view name) const;
    QLabel* label(std::string_view name) const;
    SignalSegment* segment(std::string_view name) const;
    ResponsePane* Text2() const { return pane_; }
    QCheckBox* Check1() const { return check_; }

    SerialPortControl& MSComm1() { return *comm_; }
    QTimer& Timer1() { return *timer_; }

    std::int16_t RSSI = 0;
    std::int16_t Laskuri = 0;

    Choosers& choosers() { return *choosers_; }
    PortSwitch& ports() { return *ports_; }
    Transport& transport() { return *transport_; }
    Console& console() { return *console_; }
    Meter& meter() { return *meter_; }

    // Ends the program: no further event is handled.
    void endRun();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void setTabOrder();
    void Form_Load();
    void Form_Activate();

    EndRun endRun_;
    QHash<QString, QWidget*> controls_;
    ResponsePane* pane_ = nullptr;
    QCheckBox* check_ = nullptr;
    SerialPortControl* comm_ = nullptr;
    QTimer* timer_ = nullptr;
    std::unique_ptr<Choosers> choosers_;
    std::unique_ptr<PortSwitch> ports_;
    std::unique_ptr<Transport> transport_;
    std::unique_ptr<Console> console_;
    std::unique_ptr<Meter> meter_;
    QPixmap background_;
    bool shownOnce_ = false;
    bool activatedOnce_ = false;
};
