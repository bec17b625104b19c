#pragma once
// The system's requests to end the run: SIGTERM (logout, shutdown, kill),
// SIGINT (Ctrl+C in the terminal the tool was started from) and SIGHUP (that
// terminal going away). A signal handler may do next to nothing, so it only
// wakes the event loop, where arrived() is emitted like any other event:
// also inside a nested loop, while a handler is paused in a wait or a box.
//
// One instance at a time; it restores the previous handlers when it goes.
// A signal the tool was started with ignored (nohup, a background job)
// stays ignored.

#include <QObject>

class QSocketNotifier;

class EndingSignals : public QObject {
    Q_OBJECT
public:
    explicit EndingSignals(QObject* parent = nullptr);
    ~EndingSignals() override;

    // Ends the process by this signal, as if it had never been caught (its
    // default action), so that whoever sent it sees the process stopped by it.
    [[noreturn]] static void endBy(int signalNumber);

signals:
    void arrived(int signalNumber);

private:
    void onWake();

    QSocketNotifier* notifier_ = nullptr;
};
