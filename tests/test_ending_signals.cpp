// The catcher of the ending signals going while signals keep arriving on
// other threads: no handler may write into its socket once that is closing,
// nor into whatever is given the socket's descriptor numbers next.

#include "app/ending_signals.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> brokenPipes{0};
extern "C" void countBrokenPipe(int) { ++brokenPipes; }
extern "C" void letHangUpPass(int) {}

// A signal's handler for the life of a scope.
class Caught {
public:
    Caught(int number, void (*handler)(int)) : number_(number)
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, &previous_);
    }
    ~Caught() { ::sigaction(number_, &previous_, nullptr); }

private:
    int number_;
    struct sigaction previous_ {};
};

// Threads that keep sending themselves a signal until they go, so that its
// handler runs on them, never on the thread under test.
class Senders {
public:
    Senders(int number, int count)
    {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this, number] {
                sigset_t only;
                sigemptyset(&only);
                sigaddset(&only, number);
                ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
                while (!stop_)
                    ::pthread_kill(::pthread_self(), number);
            });
        }
    }
    ~Senders()
    {
        stop_ = true;
        for (std::thread& thread : threads_)
            thread.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

} // namespace

class TestEndingSignals : public QObject {
    Q_OBJECT
private slots:
    void signalsWhileItGoesWriteNowhereClosed();
};

void TestEndingSignals::signalsWhileItGoesWriteNowhereClosed()
{
    // What the catcher hands the signal back to as it goes.
    Caught hangUp(SIGHUP, letHangUpPass);
    // A write into a socket whose other end is closed raises this in the writer.
    Caught brokenPipe(SIGPIPE, countBrokenPipe);
    brokenPipes = 0;
    int strayBytes = 0;
    {
        Senders senders(SIGHUP, 3);
        for (int round = 0; round < 3000; ++round) {
            { EndingSignals endings; }
            // The next file opened is given the numbers the socket had.
            int next[2];
            if (::pipe2(next, O_NONBLOCK) != 0)
                QFAIL("pipe2 failed");
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            char byte;
            while (::read(next[0], &byte, 1) == 1)
                ++strayBytes;
            ::close(next[0]);
            ::close(next[1]);
        }
    }
    QCOMPARE(brokenPipes.load(), 0);
    QCOMPARE(strayBytes, 0);
}

QTEST_GUILESS_MAIN(TestEndingSignals)
#include "test_ending_signals.moc"
