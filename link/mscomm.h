#pragma once
// The tool's serial-port control: the one port to the modem, in the shape the
// rest of the tool expects (numbered port, "rate,P,D,S" settings, a receive
// event, refusals as numbers), built over QSerialPort.

#include <QObject>
#include <QString>
#include <cstdint>

class QSerialPort;
class QTimer;

class MSComm : public QObject {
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
    };

    enum Event : int { comEvSend = 1, comEvReceive = 2 };

    explicit MSComm(QObject* parent = nullptr);
    ~MSComm() override;

    std::int16_t CommPort() const;
    int setCommPort(std::int16_t port);

    QString Settings() const;
    int setSettings(const QString& settings); // "9600,N,8,1" and the like

    int InputLen() const;
    int setInputLen(int length);
    int RThreshold() const;
    int setRThreshold(int threshold);
    int SThreshold() const;
    int setSThreshold(int threshold);

    bool PortOpen() const;
    int setPortOpen(bool open); // opening uses the values held at that moment

    // Writes the text as one byte per character (Latin-1; others become '?'),
    // handed to the operating system before returning. PortNotOpen when closed.
    int setOutput(const QString& text);

    // Takes the waiting bytes out of the buffer, one character per byte
    // (all of them when InputLen is 0).
    QString Input();
    int InBufferCount() const;
    int setInBufferCount(int count); // 0 discards what waits

    int CommEvent() const;

    // The device the port number stands for on this machine, empty when none.
    QString deviceName() const;

signals:
    // Raised on the window's thread; CommEvent tells why.
    void OnComm();
    // The device went away under an open port (adapter unplugged, peer hung up).
    void hungUp();

private:
    void onReadyRead();
    void raiseReceive();
    void onQuiet();
    bool systemHoldsInput() const; // bytes the system has that QSerialPort has not read
    void onError(int error);
    void stopListening();
    void finishHangUp();
    void drain(int boundMs);
    int ioBoundMs(qint64 bytes) const;

    std::int16_t commPort_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int inputLen_ = 0;
    int rThreshold_ = 0;
    int sThreshold_ = 0;
    int commEvent_ = 0;
    int baud_ = 9600;        // rate of settings_, for the receive pacing
    bool hangingUp_ = false; // device gone; the port is closed on the next turn of the loop
    QSerialPort* port_ = nullptr;
    QTimer* quietTimer_ = nullptr;   // fires when the line has been quiet long enough
    QTimer* latestTimer_ = nullptr;  // caps the delay under a continuous stream
};
