#pragma once
// What the tool is measured against in the same run: plain Qt 6 programs that
// do the same job with nothing of the tool in them.

#include <functional>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QSerialPort;

namespace bench {

// The tool's window size.
inline constexpr int kWindowWidth = 586;
inline constexpr int kWindowHeight = 782;

// A bare window of the tool's size with 36 push buttons and a 1000-entry
// editable list.
class BareWindow : public QWidget {
public:
    BareWindow();
};

// A bare serial terminal: every read goes at once to the end of a plain text
// view with a scroll-back, the size of the tool's pane, and a button sends a
// command.
class BareTerminal : public QWidget {
    Q_OBJECT
public:
    BareTerminal();
    bool open(const QString& device, int baud);
    QPlainTextEdit* view() const { return view_; }
    QPushButton* sendButton() const { return send_; }

signals:
    void received(const QString& text);

private:
    void onReadyRead();

    QPlainTextEdit* view_;
    QPushButton* send_;
    QSerialPort* port_;
};

// Calls `done` once, when `window` has painted its first frame.
void whenFirstPainted(QWidget* window, std::function<void()> done);

} // namespace bench
