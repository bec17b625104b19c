/*
 * Builds the plain Qt programs the tool is compared against. BareWindow lays out the tool's window
 * size with 36 buttons and a 1000-entry editable combo box. BareTerminal appends every serial read
 * to a read-only text view, re-emits it as `received`, and writes a fixed command to the port when
 * Send is clicked; open() must succeed before any reads arrive. whenFirstPainted attaches a
 * one-shot event filter so a caller learns when a window first paints.
 */
#include "baselines.h"

#include <QComboBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>

namespace bench {

BareWindow::BareWindow()
{
    setFixedSize(kWindowWidth, kWindowHeight);
    // Three columns and twelve rows: i % 3 gives x = 16, 202 or 388, and i / 3 gives y from 120 up
    // to 120 + 11 * 52 = 692, so the last row ends at 732, inside the 782-pixel height.
    for (int i = 0; i < 36; ++i) {
        auto* b = new QPushButton(QStringLiteral("Button %1").arg(i + 1), this);
        b->setGeometry(16 + (i % 3) * 186, 120 + (i / 3) * 52, 176, 40);
    }
    auto* list = new QComboBox(this);
    list->setEditable(true);
    QStringList entries;
    entries.reserve(1000);
    // Each entry has a leading space (" 1" to " 1000"), the same form ToolWindow::openPort types
    // into the tool's port list.
    for (int i = 1; i <= 1000; ++i)
        entries << QStringLiteral(" %1").arg(i);
    list->addItems(entries);
    list->setGeometry(16, 24, 176, 24);
}

BareTerminal::BareTerminal()
{
    setFixedSize(kWindowWidth, kWindowHeight);
    view_ = new QPlainTextEdit(this);
    view_->setReadOnly(true);
    // Caps the scroll-back at 1000 blocks, so the oldest lines are dropped as new ones arrive.
    view_->setMaximumBlockCount(1000);
    // Where and as large as the tool's pane, so both paint the same area.
    view_->setGeometry(296, 32, 241, 73);
    send_ = new QPushButton(QStringLiteral("Send"), this);
    // Placed 48 pixels above the bottom edge (y = 734), so it ends 8 pixels short of it.
    send_->setGeometry(8, kWindowHeight - 48, 120, 40);
    port_ = new QSerialPort(this);
    connect(port_, &QSerialPort::readyRead, this, &BareTerminal::onReadyRead);
    connect(send_, &QPushButton::clicked, this, [this] {
        port_->write("SL@R?\r\n");
        port_->flush();
    });
}

bool BareTerminal::open(const QString& device, int baud)
{
    port_->setPortName(device);
    port_->setBaudRate(baud);
    return port_->open(QIODevice::ReadWrite);
}

void BareTerminal::onReadyRead()
{
    const QString text = QString::fromLatin1(port_->readAll());
    // A copy of the view's cursor is moved to the end, so the insert always appends wherever the
    // cursor was. Setting it back afterwards lets ensureCursorVisible scroll to the new text.
    QTextCursor end = view_->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    view_->setTextCursor(end);
    view_->ensureCursorVisible();
    // Emitted only after the text is in the view, so a listener sees the view already updated.
    emit received(text);
}

namespace {
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> done) : QObject(window), done_(std::move(done))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // `done_` is emptied when it fires, so only the first paint runs it.
        if (event->type() == QEvent::Paint && done_) {
            // The filter is removed, but the FirstPaint object stays alive as a child of the
            // window until the window is destroyed.
            watched->removeEventFilter(this);
            // Once the whole frame is painted and handed to the screen.
            QTimer::singleShot(0, std::exchange(done_, {}));
        }
        // Returning false lets the paint event still reach the window.
        return false;
    }

private:
    std::function<void()> done_;
};
} // namespace

void whenFirstPainted(QWidget* window, std::function<void()> done)
{
    // Parented to the window, so it is deleted with the window.
    new FirstPaint(window, std::move(done));
}

} // namespace bench
