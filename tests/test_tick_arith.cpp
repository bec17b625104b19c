// The wait's arithmetic and its loop, on a fake clock and a fake system wait,
// so that wrap-arounds and clock jumps can be set up exactly.

#include "wait/wait_with_messages.h"
#include "wait/system_wait.h"
#include "rules/tick_arith.h"

#include <QMap>
#include <QStringList>
#include <QTest>

#include <climits>
#include <cstdint>

namespace {

// Which way a scripted arrival ends the fake system wait: Events makes it return the handle count
// it was given, and Failure makes it return -1.
enum class Wake { Events, Failure };

// Something that reaches the fake system `at` ms after the start tick.
struct Arrival {
    // Milliseconds after the start tick, on the fake clock's elapsed count. Arrivals must be
    // listed in rising order, because the fake takes them front to back and never skips one.
    qint64 at;
    Wake what;
};
using Arrivals = QList<Arrival>;

// The arguments of one fake system wait, kept so the test can check that every pass of the loop
// hands over the same handle set, wait-all flag and wake mask.
struct WaitCall {
    std::int32_t count;
    const std::int32_t* handles;
    std::int32_t waitAll;
    std::uint32_t mask;
};

// A clock that moves only when the fake system sleeps, plus a log of every
// tick read ("T"), system wait ("W<ms>") and dispatch ("D").
class FakeSystem {
public:
    // Installs all three platform hooks with lambdas that capture this, so the object must outlive
    // every wait it drives. Copying is deleted for the same reason: a copy would leave the hooks
    // pointing at the original.
    FakeSystem(std::uint32_t startTick, Arrivals arrivals)
        : m_start(startTick), m_arrivals(std::move(arrivals))
    {
        platform::setTickSource([this] { return read(); });
        platform::setSystemWait([this](std::int32_t count, const std::int32_t* handles,
                                     std::int32_t waitAll, std::int32_t ms, std::uint32_t mask) {
            return wait(count, handles, waitAll, ms, mask);
        });
        platform::setDispatcher([this] { log << QStringLiteral("D"); });
    }
    // Empties the hooks before the object goes, so no later call can reach a destroyed FakeSystem
    // through a stale capture.
    ~FakeSystem()
    {
        platform::setTickSource({});
        platform::setSystemWait({});
        platform::setDispatcher({});
    }
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    // Moves the clock by `ms` (may be negative) just before the n-th read.
    QMap<int, qint64> jumpBeforeRead;

    QStringList log;
    QList<WaitCall> calls;
    // Milliseconds the fake clock has moved since the start. Only wait() and scripted jumps move
    // it, so reading the tick never advances time.
    qint64 elapsed = 0;
    // Set when a wait would never return on a real system, or after more than 1000 waits. Tests
    // check it first, so a runaway loop shows as a failure instead of a hang.
    bool ranAway = false;

private:
    // Read numbers count from 1, so a jump keyed 2 lands on the second read. The sum is cast to 32
    // bits and wraps like a real tick: start 0xFFFFFFFF-99 with elapsed 150 reads as 50.
    std::uint32_t read()
    {
        ++m_reads;
        elapsed += jumpBeforeRead.value(m_reads, 0);
        log << QStringLiteral("T");
        return m_start + static_cast<std::uint32_t>(elapsed);
    }

    std::int32_t wait(std::int32_t count, const std::int32_t* handles, std::int32_t waitAll,
                      std::int32_t ms, std::uint32_t mask)
    {
        log << QStringLiteral("W%1").arg(ms);
        calls.append({count, handles, waitAll, mask});
        if (calls.size() > 1000) { // a wait that never ends must not hang the suite
            ranAway = true;
            return -1;
        }
        // Only -1 means no limit. Every other value is cast to unsigned before widening, so the
        // limit compared below is never negative.
        const bool unlimited = ms == -1;
        const qint64 limit = static_cast<std::uint32_t>(ms);
        if (m_next < m_arrivals.size()) {
            const Arrival& next = m_arrivals[m_next];
            // An arrival is taken if it falls within this wait. For example, with elapsed 50 and
            // ms 150, an arrival at 100 is taken and one at 201 is not.
            if (unlimited || next.at <= elapsed + limit) {
                ++m_next;
                // qMax stops the clock from running backwards when an arrival is scripted earlier
                // than a time that a jump has already passed.
                elapsed = qMax(elapsed, next.at);
                return next.what == Wake::Events ? count : -1;
            }
        }
        if (unlimited) { // nothing will ever come: a real system would sleep forever
            ranAway = true;
            return -1;
        }
        // A timeout spends the whole limit, so a 200 ms wait with nothing scripted leaves elapsed
        // at 200.
        elapsed += limit;
        return platform::kWaitTimeout;
    }

    std::uint32_t m_start;
    Arrivals m_arrivals;
    // Index of the next arrival not yet consumed.
    qsizetype m_next = 0;
    // Tick reads so far, which are the keys into jumpBeforeRead.
    int m_reads = 0;
};

} // namespace

// Lets Arrivals be a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Arrivals)

class TickArithTest : public QObject {
    Q_OBJECT
private slots:
    void wrapArithmetic_data();
    void wrapArithmetic();
    void pauseIsOver_data();
    void pauseIsOver();
    void waitLoop_data();
    void waitLoop();
    void clockJumps_data();
    void clockJumps();
};

void TickArithTest::wrapArithmetic_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("difference");

    QTest::newRow("plain") << 1000 << 200 << 1200 << 800;
    QTest::newRow("sum past INT_MAX") << INT_MAX << 1 << INT_MIN << INT_MAX - 1;
    QTest::newRow("-1 plus 1") << -1 << 1 << 0 << -2;
    QTest::newRow("difference below INT_MIN") << INT_MIN << -1 << INT_MAX << INT_MIN + 1;
    QTest::newRow("INT_MIN minus 1") << INT_MIN << 1 << INT_MIN + 1 << INT_MAX;
    QTest::newRow("0 minus INT_MIN") << 0 << INT_MIN << INT_MIN << INT_MIN;
    // -100 read as unsigned is 2^32-100, so a deadline 200 ms after it lands on 100 once the
    // 32-bit tick has wrapped.
    QTest::newRow("deadline across 2^32") << -100 << 200 << 100 << -300;
}

// Each row checks both operations and the round trip wrapSub(wrapAdd(a, b), b) == a. For example,
// INT_MAX plus 1 wraps to INT_MIN, and INT_MIN minus 1 returns to INT_MAX.
void TickArithTest::wrapArithmetic()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, sum);
    QFETCH(int, difference);

    QCOMPARE(ticks::wrapAdd(a, b), sum);
    QCOMPARE(ticks::wrapSub(a, b), difference);
    QCOMPARE(ticks::wrapSub(sum, b), a);
}

void TickArithTest::pauseIsOver_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("over");

    // Over means the remaining time is below 0 or above the interval, which happens when the clock
    // went back. Both ends count as not over: 0 left of 200 is not over, while 201 left of 200 is.
    QTest::newRow("full interval left") << 200 << 200 << false;
    QTest::newRow("some left") << 37 << 200 << false;
    QTest::newRow("exactly 0 left") << 0 << 200 << false;
    QTest::newRow("1 ms past") << -1 << 200 << true;
    QTest::newRow("far past") << INT_MIN << 200 << true;
    QTest::newRow("clock went back 1 ms") << 201 << 200 << true;
    QTest::newRow("clock went far back") << INT_MAX << 200 << true;
    QTest::newRow("interval 0 at start") << 0 << 0 << false;
    QTest::newRow("interval 0, clock went back") << 1 << 0 << true;
    QTest::newRow("interval 0, 1 ms past") << -1 << 0 << true;
    QTest::newRow("longest interval at start") << INT_MAX << INT_MAX << false;
    QTest::newRow("longest interval, 1 ms past") << -1 << INT_MAX << true;
    // Negative intervals are never passed by the tool; the test treats a
    // remaining time further below zero than the interval as not over.
    QTest::newRow("negative interval at start") << -100 << -100 << true;
    QTest::newRow("negative interval, below it") << -101 << -100 << false;
}

void TickArithTest::pauseIsOver()
{
    QFETCH(int, remaining);
    QFETCH(int, interval);
    QFETCH(bool, over);

    QCOMPARE(ticks::pauseIsOver(remaining, interval), over);
}

// Each expected log reads like this. Two tick reads come before the first wait. After each wake
// there is a dispatch, then a read before the next wait, which lasts the remaining time. With
// arrivals at 50, 100 and 150 and an interval of 200, the waits are 200, 150, 100 and 50. The last
// one times out at elapsed 200, and the log always ends in a dispatch.
void TickArithTest::waitLoop_data()
{
    using platform::kWaitTimeout;
    QTest::addColumn<quint32>("startTick");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("handleCount");
    QTest::addColumn<Arrivals>("arrivals");
    QTest::addColumn<QString>("expectedLog");
    QTest::addColumn<int>("expectedResult");
    QTest::addColumn<qint64>("expectedElapsed");

    const Arrivals every50 = {{50, Wake::Events}, {100, Wake::Events}, {150, Wake::Events}};
    const QString every50Log = QStringLiteral("T T W200 D T W150 D T W100 D T W50 D");

    QTest::newRow("idle") << 1000u << 200 << 0 << Arrivals{} << "T T W200 D" << kWaitTimeout << qint64(200);
    QTest::newRow("events every 50 ms")
        << 1000u << 200 << 0 << every50 << every50Log << kWaitTimeout << qint64(200);
    // Starting at 2^32-100, the tick passes 0 halfway through, and the log must match the one from
    // start 1000.
    QTest::newRow("tick wraps from 2^32-1 to 0")
        << 0xFFFFFFFFu - 99 << 200 << 0 << every50 << every50Log << kWaitTimeout << qint64(200);
    QTest::newRow("tick crosses 2^31-1")
        << 0x7FFFFFFFu - 99 << 200 << 0 << every50 << every50Log << kWaitTimeout << qint64(200);
    // A start of 2^32-200 puts the deadline at exactly tick 0. Arrivals at 100 and 199 leave a
    // last wait of 1 ms.
    QTest::newRow("deadline lands on 0 after the wrap")
        << 0xFFFFFFFFu - 199 << 200 << 0 << Arrivals{{100, Wake::Events}, {199, Wake::Events}}
        << "T T W200 D T W100 D T W1 D" << kWaitTimeout << qint64(200);
    // Even an interval of 0 makes one system wait, with 0 ms, followed by one dispatch.
    QTest::newRow("interval 0 sleeps 0 ms once")
        << 5000u << 0 << 0 << Arrivals{} << "T T W0 D" << kWaitTimeout << qint64(0);
    // An arrival at the deadline leaves 0 remaining. That is not yet over, so one more 0 ms wait
    // runs before the loop ends.
    QTest::newRow("events at the deadline leave exactly 0")
        << 1000u << 200 << 0 << Arrivals{{200, Wake::Events}} << "T T W200 D T W0 D" << kWaitTimeout
        << qint64(200);
    // A failure at 80 ms ends the loop with -1 right after its dispatch, with no further tick
    // read.
    QTest::newRow("system wait fails")
        << 1000u << 200 << 0 << Arrivals{{80, Wake::Failure}} << "T T W200 D" << -1 << qint64(80);
    QTest::newRow("system wait fails after events")
        << 1000u << 200 << 0 << Arrivals{{30, Wake::Events}, {80, Wake::Failure}}
        << "T T W200 D T W170 D" << -1 << qint64(80);
    // With an interval of -1, no tick is read at all and each wait is unlimited. Only the failure
    // at 9000 ends the loop.
    QTest::newRow("no limit ends only on failure")
        << 1000u << -1 << 0
        << Arrivals{{10, Wake::Events}, {5000, Wake::Events}, {9000, Wake::Failure}}
        << "W-1 D W-1 D W-1 D" << -1 << qint64(9000);
    // A result of 3 for 3 handles counts as a wake by input and keeps the loop waiting. It is not
    // handed to the caller.
    QTest::newRow("loops while the result equals the handle count")
        << 1000u << 200 << 3 << Arrivals{{50, Wake::Events}} << "T T W200 D T W150 D" << kWaitTimeout
        << qint64(200);
    QTest::newRow("longest interval, deadline past 2^31")
        << 1u << INT_MAX << 0 << Arrivals{} << "T T W2147483647 D" << kWaitTimeout << qint64(INT_MAX);
    // Start 0x90000000 plus INT_MAX wraps to a deadline of 0x0FFFFFFF. The arrival at 2^30 leaves
    // INT_MAX - 2^30 = 1073741823 for the second wait, which times out at elapsed INT_MAX.
    QTest::newRow("longest interval, deadline past 2^32")
        << 0x90000000u << INT_MAX << 0 << Arrivals{{0x40000000, Wake::Events}}
        << "T T W2147483647 D T W1073741823 D" << kWaitTimeout << qint64(INT_MAX);
}

void TickArithTest::waitLoop()
{
    QFETCH(quint32, startTick);
    QFETCH(int, interval);
    QFETCH(int, handleCount);
    QFETCH(Arrivals, arrivals);
    QFETCH(QString, expectedLog);
    QFETCH(int, expectedResult);
    QFETCH(qint64, expectedElapsed);

    FakeSystem system(startTick, arrivals);
    // The fake records the handle pointer, and the checks below require it to be the address of
    // this very local.
    const std::int32_t slot = 0;
    const std::int32_t result = waiting::waitWithMessages(interval, slot, handleCount);

    QVERIFY(!system.ranAway);
    QCOMPARE(system.log.join(QLatin1Char(' ')), expectedLog);
    QCOMPARE(result, expectedResult);
    QCOMPARE(system.elapsed, expectedElapsed);
    // Every call, not only the first, must carry the caller's count and slot, a wait-all flag of 0
    // and the full input mask.
    for (const WaitCall& call : system.calls) {
        QCOMPARE(call.count, handleCount);
        QCOMPARE(call.handles, &slot);
        QCOMPARE(call.waitAll, 0);
        QCOMPARE(call.mask, platform::kAllInput);
    }
}

void TickArithTest::clockJumps_data()
{
    QTest::addColumn<quint32>("startTick");
    QTest::addColumn<int>("interval");
    QTest::addColumn<qint64>("jump"); // applied just before the first loop pass reads the clock
    QTest::addColumn<QString>("expectedLog");

    // Going back 1 ms with 200 left makes 201 left, which counts as over. The loop then returns a
    // timeout without any system wait, leaving just "T T".
    QTest::newRow("back 1 ms") << 1000u << 200 << qint64(-1) << "T T";
    QTest::newRow("back 1 ms across 0") << 0u << 200 << qint64(-1) << "T T";
    QTest::newRow("back 1 ms across 2^31") << 0x80000000u << 200 << qint64(-1) << "T T";
    QTest::newRow("far back") << 1000u << 200 << qint64(-5000) << "T T";
    QTest::newRow("interval 0, back 1 ms") << 1000u << 0 << qint64(-1) << "T T";
    // Landing exactly on the deadline leaves 0, which is not over, so one 0 ms wait still runs.
    QTest::newRow("forward to exactly the deadline") << 1000u << 200 << qint64(200) << "T T W0 D";
    QTest::newRow("forward past the deadline") << 1000u << 200 << qint64(201) << "T T";
    // From 2^32-100 the deadline is tick 100 after the wrap. A jump of 300 puts the read at 200,
    // which is 100 past it.
    QTest::newRow("forward past the deadline across 0")
        << 0xFFFFFFFFu - 99 << 200 << qint64(300) << "T T";
}

void TickArithTest::clockJumps()
{
    QFETCH(quint32, startTick);
    QFETCH(int, interval);
    QFETCH(qint64, jump);
    QFETCH(QString, expectedLog);

    FakeSystem system(startTick, {});
    // Read 2 is the first read inside the loop. The first read fixes the deadline before any jump
    // applies.
    system.jumpBeforeRead.insert(2, jump);
    const std::int32_t slot = 0;
    const std::int32_t count = 0;

    // Every clock-jump case must still report a timeout, never -1.
    QCOMPARE(waiting::waitWithMessages(interval, slot, count), platform::kWaitTimeout);
    QCOMPARE(system.log.join(QLatin1Char(' ')), expectedLog);
}

// No application object is needed, because the tick, the system wait and the dispatcher are all
// faked.
QTEST_APPLESS_MAIN(TickArithTest)
#include "test_tick_arith.moc"
