#include "sim/modem_sim.h"

#include "serial/port_map.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono;

namespace {

// Which simulator made each link, so that an old one going away never removes
// the link a newer one made for the same port.
std::mutex linkOwnersMutex;
QMap<QString, const ModemSim*>& linkOwners()
{
    static QMap<QString, const ModemSim*> owners;
    return owners;
}

int baudOf(speed_t speed)
{
    static const struct {
        speed_t code;
        int baud;
    } table[] = {
        {B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},
        {B150, 150},       {B200, 200},       {B300, 300},       {B600, 600},
        {B1200, 1200},     {B1800, 1800},     {B2400, 2400},     {B4800, 4800},
        {B9600, 9600},     {B19200, 19200},   {B38400, 38400},   {B57600, 57600},
        {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B500000, 500000},
        {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000},
    };
    for (const auto& row : table) {
        if (row.code == speed)
            return row.baud;
    }
    return 0;
}

// QSerialPort removes its lock file only after it has closed the device, so
// under parallel tests a terminal number that was just given back can come to
// us while its last user's lock is still on disk; opening would then look like
// "held by another program". Wait for such a lock to go (ours is fresh, so
// nobody can rightly hold it); a lock whose process is dead does not count.
void waitForStaleLock(const QString& devicePath)
{
    QString name = devicePath;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name = QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QStringList folders = {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
                                 QStringLiteral("/var/spool/locks"),
                                 QStringLiteral("/var/spool/uucp"), QDir::tempPath()};
    const auto held = [&] {
        for (const QString& folder : folders) {
            QFile lock(QDir(folder).filePath(name));
            if (!lock.open(QIODevice::ReadOnly))
                continue;
            const qint64 pid = lock.readLine().trimmed().toLongLong();
            if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
                return true;
        }
        return false;
    };
    const auto deadline = steady_clock::now() + seconds(2);
    while (held() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(1));
}

} // namespace

ModemSim::ModemSim(int port, QObject* parent) : QObject(parent), port_(port)
{
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        qWarning("ModemSim: openpty failed: %s", strerror(errno));
        master_ = slave_ = -1;
        return;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);

    // Raw both ways, so every byte passes unchanged (no echo, no CR/LF games);
    // the tool's port restores these when it closes.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    ::tcsetattr(slave_, TCSANOW, &t);
    devicePath_ = QString::fromLocal8Bit(name);
    waitForStaleLock(devicePath_);

    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("ModemSim: pipe failed: %s", strerror(errno));
        ::close(master_);
        ::close(slave_);
        master_ = slave_ = -1;
        return;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];

    // comN -> by-id link -> terminal, as for a USB adapter. A link straight to
    // /dev/pts/N would not do: once the terminal is gone its number is soon
    // taken by another program's, and the dead link would open that.
    byIdPath_ = byIdFolder_.filePath(QStringLiteral("usb-Sim_Modem_%1-if00").arg(port));
    if (!QFile::link(devicePath_, byIdPath_))
        qWarning("ModemSim: cannot link %s", qPrintable(byIdPath_));
    const QString folder = portmap::linkFolder();
    QDir().mkpath(folder);
    linkPath_ = QDir(folder).filePath(QStringLiteral("com%1").arg(port));
    QFile::remove(linkPath_);
    if (!QFile::link(byIdPath_, linkPath_))
        qWarning("ModemSim: cannot link %s", qPrintable(linkPath_));
    {
        std::lock_guard lock(linkOwnersMutex);
        linkOwners().insert(linkPath_, this);
    }

    reader_ = std::thread(&ModemSim::readLoop, this);
    writer_ = std::thread(&ModemSim::writeLoop, this);
}

ModemSim::~ModemSim()
{
    hangUp();
    if (!linkPath_.isEmpty()) {
        std::lock_guard lock(linkOwnersMutex);
        if (linkOwners().value(linkPath_) == this) {
            linkOwners().remove(linkPath_);
            QFile::remove(linkPath_);
        }
    }
    if (wakeRead_ >= 0)
        ::close(wakeRead_);
    if (wakeWrite_ >= 0)
        ::close(wakeWrite_);
}

QByteArray ModemSim::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

QList<ModemSim::Frame> ModemSim::frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

void ModemSim::clear()
{
    std::lock_guard lock(mutex_);
    received_.clear();
    frames_.clear();
    partial_.clear();
    widestGap_ = {};
    longestSpan_ = {};
}

bool ModemSim::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Connected before the first look, so nothing that happens in between is missed.
    connect(this, &ModemSim::activity, &loop, [&] {
        if (done())
            loop.quit();
    });
    if (done())
        return true;
    timer.start(timeoutMs);
    loop.exec();
    return done();
}

bool ModemSim::waitForBytes(int n, int timeoutMs)
{
    return waitFor([&] { return received().size() >= n; }, timeoutMs);
}

bool ModemSim::waitForFrames(int n, int timeoutMs)
{
    return waitFor([&] { return frames().size() >= n; }, timeoutMs);
}

bool ModemSim::waitForSent(int timeoutMs)
{
    return waitFor(
        [&] {
            std::lock_guard lock(mutex_);
            return jobs_.empty() && !writing_;
        },
        timeoutMs);
}

ModemSim::LineSettings ModemSim::lineSettings() const
{
    LineSettings s;
    termios t{};
    if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0)
        return s;
    s.baud = baudOf(::cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5: s.dataBits = 5; break;
    case CS6: s.dataBits = 6; break;
    case CS7: s.dataBits = 7; break;
    default: s.dataBits = 8; break;
    }
    if (!(t.c_cflag & PARENB))
        s.parity = 'N';
#ifdef CMSPAR
    else if (t.c_cflag & CMSPAR)
        s.parity = (t.c_cflag & PARODD) ? 'M' : 'S';
#endif
    else
        s.parity = (t.c_cflag & PARODD) ? 'O' : 'E';
    s.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    return s;
}

void ModemSim::answer(const QByteArray& command, const QByteArray& reply)
{
    std::lock_guard lock(mutex_);
    answers_.insert(command, Answer{reply, std::nullopt});
}

void ModemSim::answer(const QByteArray& command, const QByteArray& reply, const Options& options)
{
    std::lock_guard lock(mutex_);
    answers_.insert(command, Answer{reply, options});
}

void ModemSim::removeAnswer(const QByteArray& command)
{
    std::lock_guard lock(mutex_);
    answers_.remove(command);
}

void ModemSim::setAnswerOptions(const Options& options)
{
    std::lock_guard lock(mutex_);
    shared_ = options;
}

void ModemSim::send(const QByteArray& bytes)
{
    send(bytes, Options{});
}

void ModemSim::send(const QByteArray& bytes, const Options& options)
{
    std::lock_guard lock(mutex_);
    enqueueLocked(bytes, options, Clock::now());
}

void ModemSim::sendPaced(const QByteArray& bytes, int gapMicros)
{
    Options o;
    o.gapMicros = gapMicros;
    send(bytes, o);
}

ModemSim::Clock::time_point ModemSim::lastSentAt() const
{
    std::lock_guard lock(mutex_);
    return lastSent_;
}

ModemSim::Clock::duration ModemSim::widestGap() const
{
    std::lock_guard lock(mutex_);
    return widestGap_;
}

ModemSim::Clock::duration ModemSim::longestSpan() const
{
    std::lock_guard lock(mutex_);
    return longestSpan_;
}

void ModemSim::hangUp()
{
    if (master_ < 0)
        return;
    stopping_ = true;
    {
        std::lock_guard lock(mutex_);
        jobs_.clear();
    }
    wake_.notify_all();
    const char x = 'x';
    [[maybe_unused]] ssize_t w = ::write(wakeWrite_, &x, 1);
    if (reader_.joinable())
        reader_.join();
    if (writer_.joinable())
        writer_.join();
    ::close(master_);
    ::close(slave_);
    master_ = slave_ = -1;
    QFile::remove(byIdPath_);
}

void ModemSim::pauseReading(bool paused)
{
    if (master_ < 0)
        return;
    readingPaused_ = paused;
    const char x = 'p';
    [[maybe_unused]] ssize_t w = ::write(wakeWrite_, &x, 1);
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopping_ || readerPaused_ == paused; });
}

void ModemSim::enqueueLocked(const QByteArray& bytes, const Options& options,
                             Clock::time_point start)
{
    if (stopping_ || bytes.isEmpty())
        return;
    jobs_.push_back(Job{bytes, options, start + milliseconds(options.delayMs)});
    wake_.notify_all();
}

void ModemSim::readLoop()
{
    char buffer[4096];
    pollfd fds[2] = {{master_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    while (!stopping_) {
        const bool paused = readingPaused_;
        fds[0].events = paused ? 0 : POLLIN;
        {
            std::lock_guard lock(mutex_);
            readerPaused_ = paused;
        }
        wake_.notify_all();
        const int r = ::poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents) {
            // Stopping, or reading paused or resumed: look again.
            char drained[16];
            while (::read(wakeRead_, drained, sizeof drained) > 0) {
            }
            continue;
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                take(buffer, int(n), Clock::now());
                emit activity();
                continue;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL | POLLIN)) {
            // Our own slave end stays open, so this should not last; do not spin.
            ::poll(&fds[1], 1, 5);
        }
    }
}

void ModemSim::take(const char* data, int n, Clock::time_point at)
{
    std::lock_guard lock(mutex_);
    received_.append(data, n);
    for (int i = 0; i < n; ++i) {
        if (partial_.isEmpty())
            partialFirst_ = at;
        partial_.append(data[i]);
        if (!partial_.endsWith("\r\n"))
            continue;
        frames_.append(Frame{partial_, partialFirst_, at});
        const auto found = answers_.constFind(partial_.chopped(2));
        if (found != answers_.constEnd()) {
            const Options options = found->options.value_or(shared_);
            if (!options.silent)
                enqueueLocked(found->reply, options, at);
        }
        partial_.clear();
    }
}

void ModemSim::writeLoop()
{
    // Gaps of half a millisecond must hold while the machine is busy running
    // other tests; a real-time thread is not preempted by them. Not allowed
    // everywhere, and then we do without.
    sched_param param{};
    param.sched_priority = 10;
    realTime_ = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;

    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            break;
        const Job job = jobs_.front();
        jobs_.pop_front();
        writing_ = true;
        lock.unlock();
        writePaced(job);
        lock.lock();
        writing_ = false;
        lock.unlock();
        emit activity();
        lock.lock();
    }
}

bool ModemSim::writePaced(const Job& job)
{
    if (!pauseUntil(job.notBefore))
        return false;

    QList<QByteArray> pieces;
    int at = 0;
    for (int size : job.options.pieces) {
        if (at >= job.bytes.size())
            break;
        pieces.append(job.bytes.mid(at, size));
        at += size;
    }
    if (at < job.bytes.size())
        pieces.append(job.bytes.mid(at));

    const microseconds gap(job.options.gapMicros);
    Clock::time_point first{};
    Clock::time_point previous{};
    for (int p = 0; p < pieces.size(); ++p) {
        Clock::time_point next = Clock::now();
        if (p > 0) {
            next += microseconds(job.options.pieceGapMicros);
            if (!pauseUntil(next))
                return false;
        }
        const QByteArray& piece = pieces[p];
        if (gap.count() <= 0) {
            if (!writeTimed(piece.constData(), int(piece.size()), first, previous))
                return false;
            continue;
        }
        // Each byte at its own time, counted from the first, so one late
        // wake-up does not stretch every gap after it.
        for (int i = 0; i < piece.size(); ++i) {
            if (i > 0 && !pauseUntil(next + gap * i))
                return false;
            if (!writeTimed(piece.constData() + i, 1, first, previous))
                return false;
        }
    }
    return true;
}

bool ModemSim::writeTimed(const char* data, int n, Clock::time_point& first, Clock::time_point& previous)
{
    // A byte went out somewhere between the start and the end of its write.
    const Clock::time_point start = Clock::now();
    if (!writeAll(data, n))
        return false;
    const Clock::time_point end = Clock::now();
    std::lock_guard lock(mutex_);
    if (first == Clock::time_point{})
        first = start;
    else
        widestGap_ = std::max(widestGap_, end - previous);
    previous = start;
    longestSpan_ = std::max(longestSpan_, end - first);
    return true;
}

bool ModemSim::writeAll(const char* data, int n)
{
    while (n > 0) {
        const ssize_t w = ::write(master_, data, size_t(n));
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        data += w;
        n -= int(w);
    }
    std::lock_guard lock(mutex_);
    lastSent_ = Clock::now();
    return true;
}

bool ModemSim::pauseUntil(Clock::time_point t)
{
    // Sleep for the bulk, spin the last stretch: a sleep can overshoot by a
    // good part of a millisecond (far less on a real-time thread), more than
    // the gaps a fast UART leaves.
    const auto spin = microseconds(realTime_ ? 200 : 1500);
    if (t - Clock::now() > spin) {
        std::unique_lock lock(mutex_);
        wake_.wait_until(lock, t - spin, [&] { return stopping_.load(); });
    }
    while (Clock::now() < t) {
        if (stopping_)
            return false;
    }
    return !stopping_;
}
