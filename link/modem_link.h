#pragma once
// Command frames out to the modem, received text back from it.

#include <QObject>
#include <QString>

class SerialPortControl;

class ModemLink : public QObject {
    Q_OBJECT
public:
    explicit ModemLink(SerialPortControl& port, QObject* parent = nullptr);

    // Writes the command text, CR and LF in one write. Returns whether the
    // frame went to an open port; a frame for a closed port is dropped and the
    // caller goes on as if it had been written.
    bool sendCommand(const QString& command);

signals:
    // Everything that waited on the line, one character per byte.
    void received(const QString& text);

private:
    void onLineEvent();

    SerialPortControl& port_;
};
