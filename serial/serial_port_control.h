#pragma once
// The one serial port to the modem, in the shape the rest of the tool expects
// (a numbered port, "rate,P,D,S" settings, a line event, refusals as numbers),
// built over QSerialPort.

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <cstdint>

class QSerialPort;
class QSocketNotifier;
class QTimer;

class SerialPortControl : public QObject {
    Q_OBJECT
public:
    // Refusals, as numbers. 0 means the step was taken.
    enum Error : int {
        NoError = 0,
        InvalidPropertyValue = 380, // a settings text or value the control cannot take
        InvalidPortNumber = 8002,   // no device behind the port number
        PortAlreadyOpen = 8005,     // open already, or held by another program
        PortUnavailable = 8010,     // the device exists but cannot be used as a port
        PortNotOpen = 8012,         // the step needs an open port
        WriteFailed = 8014,         // the bytes did not all reach the line; the port is closed
    };

    // Why lineEvent() was raised.
    enum Event : int { SendEvent = 1, ReceiveEvent = 2 };

    explicit SerialPortControl(QObject* parent = nullptr);
    ~SerialPortControl() override;

    std::int16_t portNumber() const;
    int setPortNumber(std::int16_t port);

    QString settings() const;
    int setSettings(const QString& settings); // "9600,N,8,1" and the like

    int inputLength() const;
    int setInputLength(int length); // 0: takeInput() takes everything
    int receiveThreshold() const;
    int setReceiveThreshold(int threshold); // 0: no receive events
    int sendThreshold() const;
    int setSendThreshold(int threshold);    // 0: no send events

    bool isOpen() const;
    int setOpen(bool open); // opening uses the values held at that moment

    // Writes the text as one byte per character (Latin-1; others become '?'),
    // handed to the operating system before returning. PortNotOpen when closed.
    // WriteFailed when not every byte got there (device gone, I/O error, a
    // line that takes nothing in time): the control then goes as on a
    // hang-up, closed at once and hungUp() on the next turn of the loop.
    int write(const QString& text);

    // Takes the waiting bytes out of the buffer, one character per byte
    // (all of them when inputLength() is 0).
    QString takeInput();
    int bytesWaiting() const;
    int discardInput();

    int lastEvent() const;

    // The device the port number stands for on this machine, empty when none.
    QString deviceName() const;

signals:
    // Raised on the window's thread; lastEvent() tells why.
    void lineEvent();
    // The device went away under an open port (adapter unplugged, peer hung
    // up), or a write could not reach it.
    void hungUp();

private:
    void onReadyRead();
    void stopReportTimers(); // nothing waiting is reported any more
    void raiseReceive();
    void onQuiet();
    bool systemHoldsInput() const; // bytes the system has that QSerialPort has not read
    void onError(int error);
    void watchForHangUp();
    void stopWatchingForHangUp();
    bool deviceGone() const;
    bool handOver(const QByteArray& bytes);
    void beginHangUp();
    void finishHangUp();
    // Closes and deletes the port at once: unsent bytes are dropped, the line keeps the tool's settings.
    void releasePort();
    void drain();
    void pushOut(QDeadlineTimer deadline); // QSerialPort's buffer to the system
    qint64 outputHeld() const; // bytes written but not yet on the line
    bool lineBusy() const;     // bytes held, or the last one still being sent
    int lineBoundMs(qint64 bytes) const;

    std::int16_t portNumber_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int inputLength_ = 0;
    int receiveThreshold_ = 0;
    int sendThreshold_ = 0;
    int lastEvent_ = 0;
    int baud_ = 9600;        // rate of settings_, for the receive pacing
    bool hangingUp_ = false; // device gone; the port is closed on the next turn of the loop
    QSerialPort* port_ = nullptr;
    QSocketNotifier* hangUpWatch_ = nullptr; // on a descriptor of its own for the port's device
    QTimer* quietTimer_ = nullptr;   // fires when the line has been quiet long enough
    QTimer* latestTimer_ = nullptr;  // caps the delay under a continuous stream
};
