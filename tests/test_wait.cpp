// The wait against the real event loop, in real time.

#include "wait/wait_with_messages.h"
#include "wait/system_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <ctime>

namespace {

// "At once" on a busy machine: far below the pauses of 200 and 500 ms that
// these cases set it against (bench_timing_bounds prints the real figures).
constexpr int kAtOnceMs = 100;

// Processor time of the whole process across all threads, in nanoseconds. The difference between
// two reads shows whether a wait slept or spun.
qint64 cpuNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Runs the wait with a count of 0 and a single zero slot, so no handle can end it and only the
// timeout or input can.
std::int32_t waitFor(std::int32_t interval)
{
    const std::int32_t slot = 0;
    const std::int32_t count = 0;
    return waiting::waitWithMessages(interval, slot, count);
}

// Stamps the wall time at which the posted User event is delivered. clock is dereferenced
// unchecked, so it must be set before any User event arrives. Returning true marks the event
// handled, and every other event goes to QObject.
class Receiver : public QObject {
public:
    qint64 seenAt = -1;
    const QElapsedTimer* clock = nullptr;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            seenAt = clock->elapsed();
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

class WaitTest : public QObject {
    Q_OBJECT
private slots:
    void idleWait_data();
    void idleWait();
    void timerServedDuringWait();
    void nestedWait_data();
    void nestedWait();
    void postedWorkRunsWithinWait_data();
    void postedWorkRunsWithinWait();
    void systemWait_data();
    void systemWait();
    void tickCount();
};

void WaitTest::idleWait_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    // The lower bound of 195 allows a few ms of timer granularity below the 200 asked for. The
    // upper bound of 400 leaves room for a loaded machine.
    QTest::newRow("200 ms") << 200 << 195 << 400;
    QTest::newRow("0 ms") << 0 << 0 << kAtOnceMs;
}

void WaitTest::idleWait()
{
    QFETCH(int, interval);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    QElapsedTimer wall;
    const qint64 cpuBefore = cpuNanoseconds();
    wall.start();
    const std::int32_t result = waitFor(interval);
    const qint64 elapsed = wall.elapsed();
    // Integer division truncates, so just under 1 ms of each reading can be lost.
    const qint64 cpuMs = (cpuNanoseconds() - cpuBefore) / 1000000;

    QCOMPARE(result, platform::kWaitTimeout);
    QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
    // A wait that polled would burn the processor for the whole pause.
    QVERIFY2(cpuMs < 20, qPrintable(QStringLiteral("%1 ms of CPU").arg(cpuMs)));
}

void WaitTest::timerServedDuringWait()
{
    QElapsedTimer wall;
    QList<qint64> ticks;
    QTimer busy;
    // A precise 5 ms timer asks for about 40 timeouts over the 200 ms wait, where a coarse timer
    // might bunch them together.
    busy.setTimerType(Qt::PreciseTimer);
    busy.setInterval(5);
    connect(&busy, &QTimer::timeout, [&] { ticks.append(wall.elapsed()); });

    // The timer starts before the wall clock. Its timeouts can only be served inside the wait, by
    // which time the wall clock is already running.
    busy.start();
    wall.start();
    const std::int32_t result = waitFor(200);
    const qint64 elapsed = wall.elapsed();
    busy.stop();

    QCOMPARE(result, platform::kWaitTimeout);
    QVERIFY2(elapsed >= 195 && elapsed <= 400, qPrintable(QString::number(elapsed)));
    // Some 40 ticks are due; they must come along the way, not in a heap at the end.
    QVERIFY2(ticks.size() >= 10, qPrintable(QString::number(ticks.size())));
    // The first timeout within 100 ms and the last after 150 ms show that they were spread over
    // the whole wait.
    QVERIFY(ticks.first() < kAtOnceMs);
    QVERIFY(ticks.last() > 150);
    for (qsizetype i = 1; i < ticks.size(); ++i)
        QVERIFY2(ticks[i] - ticks[i - 1] < kAtOnceMs, qPrintable(QStringLiteral("gap at tick %1").arg(i)));
}

void WaitTest::nestedWait_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("firesAt");
    QTest::addColumn<int>("inner");

    // The inner pause runs past the outer deadline: the outer has to wait for it.
    QTest::newRow("inner outlasts the outer") << 200 << 150 << 100;
    // The inner pause ends first: its wake-up must not end the outer early.
    QTest::newRow("inner ends first") << 200 << 30 << 100;
}

// The meter fires inside the outer wait and runs a complete inner wait in its slot. The outer wait
// may return only after both pauses, at due = max(outer, firesAt + inner). For example, 200, 150,
// 100 gives 250, and 200, 30, 100 gives 200.
void WaitTest::nestedWait()
{
    QFETCH(int, outer);
    QFETCH(int, firesAt);
    QFETCH(int, inner);

    QElapsedTimer wall;
    QStringList order;
    std::int32_t innerResult = 0;
    qint64 innerStarted = -1;
    qint64 innerReturned = -1;

    QTimer meter;
    meter.setSingleShot(true);
    meter.setTimerType(Qt::PreciseTimer);
    connect(&meter, &QTimer::timeout, [&] {
        innerStarted = wall.elapsed();
        innerResult = waitFor(inner);
        innerReturned = wall.elapsed();
        order << QStringLiteral("inner");
    });

    meter.start(firesAt);
    wall.start();
    const std::int32_t outerResult = waitFor(outer);
    const qint64 outerReturned = wall.elapsed();
    order << QStringLiteral("outer");

    // "inner" is appended before "outer" only if the outer wait returned after the inner slot had
    // finished.
    QCOMPARE(order, (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));
    QCOMPARE(innerResult, platform::kWaitTimeout);
    QCOMPARE(outerResult, platform::kWaitTimeout);
    QVERIFY2(innerReturned - innerStarted >= inner - 5,
             qPrintable(QString::number(innerReturned - innerStarted)));
    QVERIFY(outerReturned >= innerReturned);
    const int due = qMax(outer, firesAt + inner);
    // The 5 ms of slack below due allows for timer granularity. Up to 200 ms above it is
    // tolerated.
    QVERIFY2(outerReturned >= due - 5 && outerReturned <= due + 200,
             qPrintable(QString::number(outerReturned)));
}

void WaitTest::postedWorkRunsWithinWait_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("postAt"); // -1: before the wait starts
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    QTest::newRow("posted before a 0 ms wait") << 0 << -1 << 0 << kAtOnceMs;
    QTest::newRow("posted before a 200 ms wait") << 200 << -1 << 195 << 400;
    QTest::newRow("posted during a 200 ms wait") << 200 << 50 << 195 << 400;
}

void WaitTest::postedWorkRunsWithinWait()
{
    QFETCH(int, interval);
    QFETCH(int, postAt);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    QElapsedTimer wall;
    Receiver receiver;
    receiver.clock = &wall;
    qint64 queuedRanAt = -1;
    qint64 postedAt = 0;
    // Sends two kinds of work together: a queued functor and a posted User event. Before the wall
    // clock starts, isValid is false and the posting time counts as 0, which the start that
    // follows roughly matches.
    const auto post = [&] {
        postedAt = wall.isValid() ? wall.elapsed() : 0;
        QMetaObject::invokeMethod(
            &receiver, [&] { queuedRanAt = wall.elapsed(); }, Qt::QueuedConnection);
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    };

    QTimer later;
    later.setSingleShot(true);
    connect(&later, &QTimer::timeout, post);
    // With postAt -1 the work is already pending when the wait begins. Otherwise a single-shot
    // timer posts it 50 ms into the wait.
    if (postAt < 0)
        post();
    else
        later.start(postAt);

    wall.start();
    const std::int32_t result = waitFor(interval);
    const qint64 elapsed = wall.elapsed();

    QCOMPARE(result, platform::kWaitTimeout);
    QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
    QVERIFY(queuedRanAt >= 0);
    QVERIFY(receiver.seenAt >= 0);
    // Both kinds of work must run within 100 ms of being posted, not be held back until the pause
    // ends.
    QVERIFY2(queuedRanAt - postedAt < kAtOnceMs, qPrintable(QString::number(queuedRanAt - postedAt)));
    QVERIFY2(receiver.seenAt - postedAt < kAtOnceMs, qPrintable(QString::number(receiver.seenAt - postedAt)));
}

void WaitTest::systemWait_data()
{
    using platform::kWaitTimeout;
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("eventAt"); // -1: nothing arrives
    QTest::addColumn<bool>("pending"); // a queued call waits before the call
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    // An expected result of 0 equals the count of 0, meaning input woke the wait. A count of 1
    // gives -1 at once, so handles are refused without sleeping.
    QTest::newRow("times out") << 0 << 50 << -1 << false << kWaitTimeout << 48 << 300;
    QTest::newRow("0 ms does not sleep") << 0 << 0 << -1 << false << kWaitTimeout << 0 << kAtOnceMs;
    QTest::newRow("0 ms runs what is pending") << 0 << 0 << -1 << true << kWaitTimeout << 0 << kAtOnceMs;
    QTest::newRow("an event wakes it early") << 0 << 500 << 20 << false << 0 << 15 << 300;
    QTest::newRow("pending work ends it at once") << 0 << 500 << -1 << true << 0 << 0 << kAtOnceMs;
    QTest::newRow("an event ends an unlimited sleep") << 0 << -1 << 20 << false << 0 << 15 << 300;
    QTest::newRow("handles are refused") << 1 << 500 << -1 << false << -1 << 0 << kAtOnceMs;
}

void WaitTest::systemWait()
{
    QFETCH(int, count);
    QFETCH(int, ms);
    QFETCH(int, eventAt);
    QFETCH(bool, pending);
    QFETCH(int, expected);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    QTimer event;
    event.setSingleShot(true);
    connect(&event, &QTimer::timeout, [] {});
    // When eventAt is set, the timer's timeout during the sleep is the input that has to wake the
    // wait.
    if (eventAt >= 0)
        event.start(eventAt);
    bool pendingRan = false;
    // Queued before the call, so it is already pending when the system wait begins. pendingRan
    // must equal pending afterwards, so a case that queued nothing also runs nothing.
    if (pending)
        QMetaObject::invokeMethod(this, [&pendingRan] { pendingRan = true; }, Qt::QueuedConnection);

    // A one-entry array, so the handle pointer points at something even when the count is 0.
    const std::int32_t handles[1] = {0};
    QElapsedTimer wall;
    wall.start();
    const std::int32_t result = platform::waitForMessages(
        count, handles, 0, ms, platform::kAllInput);
    const qint64 elapsed = wall.elapsed();

    QCOMPARE(result, expected);
    QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
    QCOMPARE(pendingRan, pending);
}

void WaitTest::tickCount()
{
    QElapsedTimer wall;
    wall.start();
    const std::uint32_t before = platform::tickCount();
    QTest::qSleep(50);
    // Unsigned subtraction gives the right difference even if the tick wrapped during the sleep.
    const std::uint32_t passed = platform::tickCount() - before;
    const qint64 wallPassed = wall.elapsed();
    // The tick may not run ahead of the wall clock by more than 1 ms of rounding.
    QVERIFY2(passed >= 49 && passed <= wallPassed + 1, qPrintable(QString::number(passed)));

    // A fixed source returning 2^32-1 shows that the hook replaces the tick. Once the hook is
    // emptied, the count must again be close to the first real read.
    platform::setTickSource([] { return 0xFFFFFFFFu; });
    QCOMPARE(platform::tickCount(), 0xFFFFFFFFu);
    platform::setTickSource({});
    QVERIFY(platform::tickCount() - before < 10000);
}

// Creates the application whose event loop the real waits dispatch.
QTEST_MAIN(WaitTest)
#include "test_wait.moc"
