#include "app/ending_signals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#  include <array>
#  include <atomic>
#  include <cerrno>
#  include <cstring>
#  include <fcntl.h>
#  include <sched.h>
#  include <sys/socket.h>
#  include <unistd.h>

namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGINT, SIGHUP};

// [0] is read in the event loop, [1] written by the handler.
int wakeFds[2] = {-1, -1};
std::array<struct sigaction, kEndingSignals.size()> previous{};
std::array<bool, kEndingSignals.size()> installed{};

// What the handler writes to, -1 once the socket is on its way out, and how
// many handlers (on any thread) are between reading it and their write: the
// socket closes only when none is, so no byte lands in a descriptor that was
// closed or handed to something else meanwhile.
std::atomic<int> handlerFd{-1};
std::atomic<int> handlersWriting{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

extern "C" void onEndingSignal(int number)
{
    // Only async-signal-safe calls here; a full socket just drops the byte,
    // and one byte is enough to end the run.
    const int savedErrno = errno;
    ++handlersWriting;
    const int fd = handlerFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    --handlersWriting;
    errno = savedErrno;
}

} // namespace

EndingSignals::EndingSignals(QObject* parent) : QObject(parent)
{
    if (wakeFds[0] >= 0)
        qFatal("EndingSignals: one instance at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFds) != 0) {
        qWarning("EndingSignals: socketpair failed: %s", strerror(errno));
        wakeFds[0] = wakeFds[1] = -1;
        return;
    }
    ::fcntl(wakeFds[1], F_SETFL, ::fcntl(wakeFds[1], F_GETFL) | O_NONBLOCK);
    handlerFd = wakeFds[1];
    notifier_ = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndingSignals::onWake);

    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART; // system calls under way carry on; the loop sees the byte next
        installed[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
    }
}

EndingSignals::~EndingSignals()
{
    // The previous handlers come back first; a handler of ours still running
    // on another thread finishes its write before the socket is closed.
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (installed[i])
            ::sigaction(kEndingSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
    handlerFd = -1;
    while (handlersWriting.load() != 0)
        ::sched_yield();
    delete notifier_;
    for (int& fd : wakeFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void EndingSignals::onWake()
{
    unsigned char byte = 0;
    if (::read(wakeFds[0], &byte, 1) == 1)
        emit arrived(byte);
}

void EndingSignals::endBy(int signalNumber)
{
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    // Sent to this thread with nothing blocking or catching it, it ends the
    // process before raise() returns; the exit is only a last resort.
    ::raise(signalNumber);
    std::_Exit(128 + signalNumber);
}

#else // no such signals to bring in

EndingSignals::EndingSignals(QObject* parent) : QObject(parent) {}
EndingSignals::~EndingSignals() = default;
void EndingSignals::onWake() {}

void EndingSignals::endBy(int signalNumber)
{
    std::fflush(nullptr);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    std::_Exit(EXIT_FAILURE);
}

#endif
