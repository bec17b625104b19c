#pragma once
// The signal-strength meter: its switch, the one-second polling cycle and
// the three-segment signal bar.

#include <QObject>
#include <array>
#include <cstdint>
#include <string_view>

class ModemLink;
class QLabel;
class QPushButton;
class QTimer;
class ResponsePane;
class SignalSegment;

// The switch's two captions; any other caption makes a click do nothing.
inline constexpr std::string_view kShowSignalBar = "Show RSSI graph";
inline constexpr std::string_view kHideSignalBar = "Hide RSSI graph";

class SignalMeter : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ModemLink& link;
        ResponsePane& pane;
        QPushButton& toggle;
        QLabel& label;                         // "Signal:"
        std::array<SignalSegment*, 3> segments; // red, yellow, green from the left
    };

    explicit SignalMeter(Parts parts, QObject* parent = nullptr);

    void toggleSignalBar(); // "Show RSSI graph" / "Hide RSSI graph"
    void pollTick();        // one tick of the polling cycle
    void showLevel();       // the bar for the newest level in the pane
    void afterReceive();    // a receive while the meter runs shows the level

    QTimer& timer() { return *timer_; }
    std::int16_t rssi() const { return rssi_; }
    std::int16_t tickCount() const { return tickCount_; }

private:
    Parts parts_;
    QTimer* timer_;
    std::int16_t rssi_ = 0;      // the last level read, in dBm
    std::int16_t tickCount_ = 0; // ticks since the last disable, 0 to 5
};
