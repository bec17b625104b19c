#pragma once
// What a test reaches in the window: controls by their role names, and the
// window's parts as the window's children.

#include "link/control_ids.h"

#include <string_view>

// Tests and benches name each control by its role: window.button(id::OpenPort).
namespace id = controls::id;

class ChooserList;
class MainWindow;
class ModemLink;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class ResponsePane;
class SerialPortControl;
class SignalMeter;
class SignalSegment;

class WindowProbe {
public:
    explicit WindowProbe(MainWindow& window) : window_(&window) {}

    MainWindow& widget() const { return *window_; }

    QWidget* control(std::string_view id) const;
    QPushButton* button(std::string_view id) const;
    ChooserList* list(std::string_view id) const;
    QLineEdit* field(std::string_view id) const;
    QLabel* label(std::string_view id) const;
    SignalSegment* segment(std::string_view id) const;
    ResponsePane* pane() const;
    QCheckBox* moreSettings() const;

    SignalMeter& meter() const;
    SerialPortControl& port() const;
    ModemLink& link() const;

private:
    MainWindow* window_;
};
