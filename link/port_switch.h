#pragma once
// Opening and closing the one port, and the window's port-closed and
// port-open states that go with it.

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <string_view>

class PortChoosers;
class QPushButton;
class QWidget;
class SerialPortControl;

// The controls that opening the port shows, in this order; closing hides
// them first, in the same order.
inline constexpr std::array<std::string_view, 32> kPortOpenControls = {
    "Text2", "Label3", "Label4", "Label5", "Label6", "Check1", "Command22", "Command23",
    "Command2", "Command21", "Command7", "Command9", "Command8", "Command10", "Command29",
    "Command30", "Command11", "Command12", "Command13", "Command14", "Command15", "Command16",
    "Command17", "Command18", "Command6", "Command31", "Command32", "Text5", "Text3", "Text4",
    "Text1", "Combo3",
};

class PortSwitch : public QObject {
    Q_OBJECT
public:
    struct Parts {
        SerialPortControl& port;
        const PortChoosers& choosers;     // the port number and the rate to open with
        QPushButton& openButton;          // its caption tells whether the port is open
        QList<QWidget*> shownWhenOpen;    // kPortOpenControls
        QList<QWidget*> alsoHiddenWhenClosed;
        QWidget* boxParent;
    };

    explicit PortSwitch(Parts parts, QObject* parent = nullptr);

    void openPort();
    void closePort();
    // The caption and the controls of the port-closed state, for a port that
    // has closed already (by closePort, or under us when the line hung up).
    void showPortClosed();

    // The text of the box that reports a refusal with this number.
    static QString failureMessage(int number);
    void reportFailure(int number);

    // Number given to a port text whose value does not fit a port number.
    static constexpr int kPortNumberOutOfRange = 6; // the classic "Overflow"

private:
    Parts parts_;
};
