#include "serial/serial_port_control.h"

#include "serial/line_output.h"
#include "serial/port_map.h"
#include "serial/receive_pacing.h"

#include <QFile>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <optional>
#include <thread>

#ifdef Q_OS_UNIX
#  include <fcntl.h>
#  include <poll.h>
#  include <sys/ioctl.h>
#  include <termios.h>
#  include <unistd.h>
#endif

namespace {

struct LineConfig {
    int baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

template <class Value> struct Spelling {
    const char* text;
    Value value;
};

constexpr Spelling<QSerialPort::Parity> kParities[] = {
    {"N", QSerialPort::NoParity},   {"E", QSerialPort::EvenParity}, {"O", QSerialPort::OddParity},
    {"M", QSerialPort::MarkParity}, {"S", QSerialPort::SpaceParity},
};
constexpr Spelling<QSerialPort::DataBits> kDataBits[] = {
    {"5", QSerialPort::Data5}, {"6", QSerialPort::Data6}, {"7", QSerialPort::Data7}, {"8", QSerialPort::Data8},
};
constexpr Spelling<QSerialPort::StopBits> kStopBits[] = {
    {"1", QSerialPort::OneStop}, {"1.5", QSerialPort::OneAndHalfStop}, {"2", QSerialPort::TwoStop},
};

template <class Value, std::size_t N>
std::optional<Value> lookUp(const QString& text, const Spelling<Value> (&spellings)[N])
{
    for (const Spelling<Value>& s : spellings) {
        if (text == QLatin1String(s.text))
            return s.value;
    }
    return std::nullopt;
}

// "rate,P,D,S": rate a positive whole number, parity N/E/O/M/S, 5-8 data bits,
// 1, 1.5 or 2 stop bits.
std::optional<LineConfig> parseSettings(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    LineConfig c;

    const QString rate = parts[0].trimmed();
    bool ok = false;
    c.baud = rate.toInt(&ok);
    if (!ok || c.baud <= 0
        || !std::all_of(rate.begin(), rate.end(), [](QChar ch) { return ch.isDigit(); }))
        return std::nullopt;

    const auto parity = lookUp(parts[1].trimmed().toUpper(), kParities);
    const auto dataBits = lookUp(parts[2].trimmed(), kDataBits);
    const auto stopBits = lookUp(parts[3].trimmed(), kStopBits);
    if (!parity || !dataBits || !stopBits)
        return std::nullopt;
    c.parity = *parity;
    c.dataBits = *dataBits;
    c.stopBits = *stopBits;
    return c;
}

bool applyConfig(QSerialPort* port, const LineConfig& c)
{
    // Every setter runs even after a refusal so the port holds one whole set.
    bool ok = port->setBaudRate(c.baud);
    ok = port->setDataBits(c.dataBits) && ok;
    ok = port->setParity(c.parity) && ok;
    ok = port->setStopBits(c.stopBits) && ok;
    ok = port->setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

QByteArray toLatin1Bytes(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        *out++ = u < 0x100 ? char(u) : '?';
    }
    return bytes;
}

} // namespace

SerialPortControl::SerialPortControl(QObject* parent) : QObject(parent)
{
    quietTimer_ = new QTimer(this);
    latestTimer_ = new QTimer(this);
    for (QTimer* t : {quietTimer_, latestTimer_}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(quietTimer_, &QTimer::timeout, this, &SerialPortControl::onQuiet);
    connect(latestTimer_, &QTimer::timeout, this, &SerialPortControl::raiseReceive);
}

SerialPortControl::~SerialPortControl()
{
    if (port_)
        setOpen(false);
}

std::int16_t SerialPortControl::portNumber() const
{
    return portNumber_;
}

int SerialPortControl::setPortNumber(std::int16_t port)
{
    if (isOpen())
        return PortAlreadyOpen;
    portNumber_ = port;
    return NoError;
}

QString SerialPortControl::settings() const
{
    return settings_;
}

int SerialPortControl::setSettings(const QString& settings)
{
    const std::optional<LineConfig> config = parseSettings(settings);
    if (!config)
        return InvalidPropertyValue;
    if (isOpen() && !applyConfig(port_, *config)) {
        applyConfig(port_, *parseSettings(settings_));
        return InvalidPropertyValue;
    }
    settings_ = settings;
    baud_ = config->baud;
    return NoError;
}

int SerialPortControl::inputLength() const
{
    return inputLength_;
}

int SerialPortControl::setInputLength(int length)
{
    if (length < 0)
        return InvalidPropertyValue;
    inputLength_ = length;
    return NoError;
}

int SerialPortControl::receiveThreshold() const
{
    return receiveThreshold_;
}

int SerialPortControl::setReceiveThreshold(int threshold)
{
    if (threshold < 0)
        return InvalidPropertyValue;
    receiveThreshold_ = threshold;
    if (threshold == 0)
        stopReportTimers();
    else
        onReadyRead(); // input that already waits is reported too
    return NoError;
}

int SerialPortControl::sendThreshold() const
{
    return sendThreshold_;
}

int SerialPortControl::setSendThreshold(int threshold)
{
    if (threshold < 0)
        return InvalidPropertyValue;
    sendThreshold_ = threshold;
    return NoError;
}

bool SerialPortControl::isOpen() const
{
    return port_ && !hangingUp_;
}

QString SerialPortControl::deviceName() const
{
    return portmap::deviceFor(portNumber_, portmap::linkFolder());
}

int SerialPortControl::setOpen(bool open)
{
    if (hangingUp_)
        finishHangUp();

    if (!open) {
        if (!port_)
            return NoError;
        drain();
        releasePort();
        return NoError;
    }

    if (port_)
        return PortAlreadyOpen;
    const QString device = deviceName();
    if (device.isEmpty())
        return InvalidPortNumber;

    auto* port = new QSerialPort(this);
    port->setPortName(device);
    applyConfig(port, *parseSettings(settings_));
    if (!port->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = port->error();
        delete port;
        switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return InvalidPortNumber;
        case QSerialPort::OpenError:
            return PortAlreadyOpen;
        case QSerialPort::PermissionError:
#ifdef Q_OS_UNIX
            // Busy devices and held lock files come back as permission errors;
            // only a device we could not open anyway is truly forbidden.
            if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
                return PortUnavailable;
#endif
            return PortAlreadyOpen;
        default:
            return PortUnavailable;
        }
    }
    port_ = port;
    hangingUp_ = false;
    connect(port_, &QSerialPort::readyRead, this, &SerialPortControl::onReadyRead);
    connect(port_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onError(int(e)); });
    watchForHangUp();
    return NoError;
}

int SerialPortControl::write(const QString& text)
{
    if (!isOpen())
        return PortNotOpen;
    const QByteArray bytes = toLatin1Bytes(text);
    if (bytes.isEmpty())
        return NoError;
    if (!handOver(bytes)) {
        // A frame that did not reach the modem must not count as sent, and a
        // line that lost one cannot be trusted with the next.
        beginHangUp();
        return WriteFailed;
    }
    if (sendThreshold_ >= 1) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isOpen())
                    return;
                lastEvent_ = SendEvent;
                emit lineEvent();
            },
            Qt::QueuedConnection);
    }
    return NoError;
}

QString SerialPortControl::takeInput()
{
    if (!isOpen())
        return {};
    const QByteArray bytes = inputLength_ > 0 ? port_->read(inputLength_) : port_->readAll();
    return QString::fromLatin1(bytes);
}

int SerialPortControl::bytesWaiting() const
{
    return isOpen() ? int(port_->bytesAvailable()) : 0;
}

int SerialPortControl::discardInput()
{
    if (!isOpen())
        return PortNotOpen;
    port_->clear(QSerialPort::Input);
    port_->readAll(); // clear() leaves what QSerialPort already holds on some versions
    stopReportTimers();
    return NoError;
}

int SerialPortControl::lastEvent() const
{
    return lastEvent_;
}

void SerialPortControl::stopReportTimers()
{
    quietTimer_->stop();
    latestTimer_->stop();
}

void SerialPortControl::onReadyRead()
{
    if (!isOpen() || receiveThreshold_ < 1 || port_->bytesAvailable() <= 0)
        return;
    // A reply comes in bursts a few bytes apart; report it once the line has
    // gone quiet, but never hold a steady stream back for long.
    quietTimer_->start(pacing::quietMs(baud_));
    if (!latestTimer_->isActive())
        latestTimer_->start(pacing::latestMs(baud_));
}

bool SerialPortControl::systemHoldsInput() const
{
#ifdef Q_OS_UNIX
    int pending = 0;
    return isOpen() && ::ioctl(port_->handle(), FIONREAD, &pending) == 0 && pending > 0;
#else
    return false;
#endif
}

void SerialPortControl::onQuiet()
{
    // When this process was held up, the timer may come due before the read
    // notification of bytes that arrived in time: the line was not quiet,
    // and their readyRead starts the quiet time again.
    if (!systemHoldsInput())
        raiseReceive();
}

void SerialPortControl::raiseReceive()
{
    // Bytes the system already holds belong to this read, even when their
    // notification has not been handled yet.
    if (systemHoldsInput())
        port_->waitForReadyRead(0);
    stopReportTimers();
    if (!isOpen() || receiveThreshold_ < 1 || port_->bytesAvailable() < receiveThreshold_)
        return;
    lastEvent_ = ReceiveEvent;
    emit lineEvent();
}

bool SerialPortControl::handOver(const QByteArray& bytes)
{
    // QSerialPort only writes from the event loop; the frame has to be with
    // the operating system now, in one piece.
    port_->clearError();
    if (port_->write(bytes) != bytes.size())
        return false;
    pushOut(QDeadlineTimer(lineBoundMs(bytes.size())));
    // A device that went away meanwhile has already begun the hang-up.
    return isOpen() && port_->bytesToWrite() == 0 && port_->error() != QSerialPort::WriteError;
}

void SerialPortControl::onError(int error)
{
    // A full output buffer is reported as a resource error too; it is only a
    // hang-up when the device is gone.
    if ((error == QSerialPort::ResourceError && deviceGone()) || error == QSerialPort::ReadError)
        beginHangUp();
}

void SerialPortControl::watchForHangUp()
{
    // Tried on Linux terminals; macOS (untried) and Windows keep Qt's own report.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Whether Qt reports a device that hung up depends on its release: some
    // take the empty read for an error, others keep notifying in silence. A
    // hung-up terminal always polls readable, so a notifier of the control's
    // own sees it on every release. It watches a second descriptor of the
    // device, as two notifiers on one descriptor clash; when bytes arrive it
    // costs one poll.
    const int watched = ::fcntl(port_->handle(), F_DUPFD_CLOEXEC, 0);
    if (watched < 0)
        return;
    hangUpWatch_ = new QSocketNotifier(watched, QSocketNotifier::Read, this);
    connect(hangUpWatch_, &QSocketNotifier::activated, this, [this] {
        if (isOpen() && deviceGone())
            beginHangUp();
    });
#endif
}

void SerialPortControl::stopWatchingForHangUp()
{
    if (!hangUpWatch_)
        return;
    const qintptr watched = hangUpWatch_->socket();
    delete hangUpWatch_; // before its descriptor closes
    hangUpWatch_ = nullptr;
#ifdef Q_OS_UNIX
    ::close(int(watched));
#else
    Q_UNUSED(watched);
#endif
}

bool SerialPortControl::deviceGone() const
{
#ifdef Q_OS_UNIX
    pollfd line{port_ ? port_->handle() : -1, 0, 0};
    return line.fd < 0
           || (::poll(&line, 1, 0) == 1 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)));
#else
    return true;
#endif
}

void SerialPortControl::beginHangUp()
{
    if (!port_ || hangingUp_)
        return;
    // The read notifier keeps firing on a hung-up device; closing from inside
    // QSerialPort's own notification is not safe, so close on the next turn.
    hangingUp_ = true;
    stopReportTimers();
    if (hangUpWatch_)
        hangUpWatch_->setEnabled(false); // it would fire on every turn until then
    QMetaObject::invokeMethod(this, &SerialPortControl::finishHangUp, Qt::QueuedConnection);
}

void SerialPortControl::finishHangUp()
{
    if (!hangingUp_ || !port_)
        return;
    releasePort();
    emit hungUp();
}

void SerialPortControl::releasePort()
{
    stopReportTimers();
    hangingUp_ = false;
    if (!port_)
        return;
    stopWatchingForHangUp();
    QSerialPort* port = port_;
#ifdef Q_OS_UNIX
    // Whatever a stuck line still holds is dropped; closing would wait for it.
    if (outputHeld() > 0 && port->handle() >= 0)
        ::tcflush(port->handle(), TCOFLUSH);
#endif
    port_ = nullptr;
    port->disconnect(this);
#ifdef Q_OS_UNIX
    // QSerialPort puts back the settings it found when it closes; the line
    // keeps the tool's, since the modem was set up to talk at them.
    termios kept{};
    int keeper = -1;
    if (port->handle() >= 0 && ::tcgetattr(port->handle(), &kept) == 0)
        keeper = ::fcntl(port->handle(), F_DUPFD_CLOEXEC, 0);
#endif
    port->close();
#ifdef Q_OS_UNIX
    if (keeper >= 0) {
        ::tcsetattr(keeper, TCSANOW, &kept);
        ::close(keeper);
    }
#endif
    delete port;
}

void SerialPortControl::drain()
{
    if (!port_)
        return;
    // Closing before the bytes on their way are out would cut the last frame
    // short. A line held by flow control or a wedged driver never drains, so
    // they get twice their time on the line, and what is left then goes.
    const QDeadlineTimer deadline(lineBoundMs(outputHeld()));
    pushOut(deadline);
#ifdef Q_OS_UNIX
    // tcdrain() would wait without end; the queue and, where the driver
    // tells, the transmitter itself are watched instead.
    while (lineBusy() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
}

void SerialPortControl::pushOut(QDeadlineTimer deadline)
{
    port_->flush();
    while (isOpen() && port_->bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!port_->waitForBytesWritten(int(deadline.remainingTime())))
            break;
    }
}

qint64 SerialPortControl::outputHeld() const
{
    if (!port_)
        return 0;
    return port_->bytesToWrite() + lineoutput::held(port_->handle()).queued;
}

bool SerialPortControl::lineBusy() const
{
    const lineoutput::Held line = lineoutput::held(port_->handle());
    return port_->bytesToWrite() > 0 || line.queued > 0 || line.transmitting;
}

int SerialPortControl::lineBoundMs(qint64 bytes) const
{
    // Twice the time the bytes take on the line, at least 100 ms.
    const qint64 ms = bytes * 10 * 1000 * 2 / std::max(baud_, 1);
    return int(std::clamp<qint64>(ms, 100, INT_MAX));
}
