#pragma once
// A modem on the other end of a pseudo-terminal. The tool opens it as port N
// (a link comN in portmap::linkFolder() names the terminal); the simulator
// records every byte the tool sends, with the time it came, and answers
// commands from a small table, paced or split the way a real modem's UART
// delivers them.
//
//   TempConfigHome home;             // first: the link goes under it
//   ModemSim sim(101);
//   sim.answer("SL@R?", "SL@R=5\r\n");
//   ... tool opens port 101, writes "SL@R?\r\n" ...
//   QVERIFY(sim.waitForFrames(1, 1000));

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class ModemSim : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    // The bytes of one command, up to and including CR LF.
    struct Frame {
        QByteArray bytes;
        Clock::time_point first; // arrival of its first byte
        Clock::time_point last;  // arrival of its last byte
    };

    // The line as the tool set it up, seen from the simulator's side.
    struct LineSettings {
        int baud = 0;
        int dataBits = 0;
        char parity = '?'; // N E O M S
        double stopBits = 0;
    };

    // How a reply (or anything sent) goes on the line.
    struct Options {
        int delayMs = 0;        // wait before the first byte (after the command arrived)
        int gapMicros = 0;      // gap between bytes; 0 writes each piece at once
        QList<int> pieces;      // sizes of the pieces; what is left over goes last
        int pieceGapMicros = 0; // gap between pieces
        bool silent = false;    // answers: say nothing
    };

    // Port numbers beyond the fixed device table, so a real serial port on the
    // machine is never taken by mistake.
    explicit ModemSim(int port = 101, QObject* parent = nullptr);
    ~ModemSim() override;

    bool isValid() const { return master_ >= 0; }
    int port() const { return port_; }
    QString devicePath() const { return devicePath_; } // the terminal the tool opens
    QString linkPath() const { return linkPath_; } // comN, by way of a by-id style link

    // What the tool sent. Thread-safe.
    QByteArray received() const;
    QList<Frame> frames() const;
    void clear();

    // Keep the Qt event loop running while they wait; true when reached.
    bool waitForBytes(int n, int timeoutMs);
    bool waitForFrames(int n, int timeoutMs);
    // Until everything queued for sending is on the line.
    bool waitForSent(int timeoutMs);

    LineSettings lineSettings() const;

    // The answer table: a received frame whose text (without CR LF) equals
    // `command` is answered with `reply`, with its own options or the shared ones.
    void answer(const QByteArray& command, const QByteArray& reply);
    void answer(const QByteArray& command, const QByteArray& reply, const Options& options);
    void removeAnswer(const QByteArray& command);
    void setAnswerOptions(const Options& options); // shared by answers without their own

    // Writes at any time, in order with the answers; they return at once.
    void send(const QByteArray& bytes);
    void send(const QByteArray& bytes, const Options& options);
    void sendPaced(const QByteArray& bytes, int gapMicros);
    // When the last byte sent so far went on the line.
    Clock::time_point lastSentAt() const;
    // Since clear(), over everything sent: the longest the line may have
    // stayed quiet between two writes of one send, and the longest one send
    // took from its first byte to its last. Upper estimates, so a test can
    // tell a gap this thread left when the machine held it up from one the
    // tool made.
    Clock::duration widestGap() const;
    Clock::duration longestSpan() const;

    // The modem stops taking bytes off the line (and takes them again): what
    // the tool writes piles up in the terminal until its buffer is full, as
    // on a line held by flow control. Takes effect before it returns.
    void pauseReading(bool paused);

    // The modem goes away like an unplugged adapter: both ends of the terminal
    // close, its device node and by-id link disappear, comN is left dangling.
    // What was received stays readable.
    void hangUp();

signals:
    // Something arrived or went out (emitted from the simulator's threads).
    void activity();

private:
    struct Job {
        QByteArray bytes;
        Options options;
        Clock::time_point notBefore;
    };
    struct Answer {
        QByteArray reply;
        std::optional<Options> options;
    };

    bool waitFor(const std::function<bool()>& done, int timeoutMs);
    void enqueueLocked(const QByteArray& bytes, const Options& options, Clock::time_point start);
    void readLoop();
    void writeLoop();
    void take(const char* data, int n, Clock::time_point at);
    bool writePaced(const Job& job);
    bool writeAll(const char* data, int n);
    bool writeTimed(const char* data, int n, Clock::time_point& first, Clock::time_point& previous);
    bool pauseUntil(Clock::time_point t);

    int port_;
    int master_ = -1;
    int slave_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    QString devicePath_;
    QString linkPath_;
    QTemporaryDir byIdFolder_;
    QString byIdPath_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> readingPaused_{false};
    bool readerPaused_ = false; // what the reader last acted on; guarded by mutex_
    QByteArray received_;
    QList<Frame> frames_;
    QByteArray partial_;
    Clock::time_point partialFirst_{};
    QHash<QByteArray, Answer> answers_;
    Options shared_;
    std::deque<Job> jobs_;
    bool writing_ = false;
    bool realTime_ = false; // the writer thread got real-time priority
    Clock::time_point lastSent_{};
    Clock::duration widestGap_{};
    Clock::duration longestSpan_{};

    std::thread reader_;
    std::thread writer_;
};
