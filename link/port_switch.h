#pragma once
// Opening and closing the one port, and the window's port-closed and
// port-open states that go with it.

#include <QString>

class Form1;

class PortSwitch {
public:
    explicit PortSwitch(Form1& form);

    void OpenPort();
    void ClosePort();

    // The text of the box that reports a refusal with this number.
    static QString failureMessage(int number);
    void reportFailure(int number);

    // Number given to a port text whose value does not fit a port number.
    static constexpr int kPortNumberOutOfRange = 6; // the classic "Overflow"

private:
    Form1& form_;
};
