#pragma once
// The signal-strength meter: its switch, the one-second polling cycle and
// the signal bar.

class Form1;

class Meter {
public:
    explicit Meter(Form1& form);

    void Command34_Click(); // "Show RSSI graph" / "Hide RSSI graph"
    void Timer1_Timer();    // one tick of the polling cycle
    void levelParse();      // after each receive while the timer runs

private:
    Form1& form_;
};
