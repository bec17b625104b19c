#pragma once
// A benchmark runs what it measures in a process of its own, started from the
// same program with a role as its first argument, so the simulator, the
// pacing and the bookkeeping never count against it. The two talk in lines:
// commands down the child's standard input, answers up its standard output.

#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <optional>

namespace bench {

// Nanoseconds on the machine-wide monotonic clock, comparable between processes.
long long monotonicNs();

// Before the application object: the offscreen platform unless one is named
// (QT_QPA_PLATFORM), and a private runtime folder where the session has none.
// Children inherit both.
void prepareEnvironment();

// The parent's end.
class Child {
public:
    Child() = default;
    ~Child();

    // Starts this program again with `arguments`; the time of the start is kept.
    bool start(const QStringList& arguments);
    long long startedAtNs() const { return startedAt_; }
    qint64 pid() const { return process_.processId(); }

    // The rest of the next line the child says that starts with `word` (lines
    // before it are passed over); nothing after `timeoutMs` or the child's end.
    std::optional<QString> waitFor(const QString& word, int timeoutMs);
    void send(const QString& line);
    // Asks it to quit and waits for its end; kills it when it does not go.
    void finish();

private:
    QProcess process_;
    long long startedAt_ = 0;
};

// The child's end: answers go out at once, a line at a time.
void say(const QString& line);

// Commands from the parent, one line each, as they come.
class Commands : public QObject {
    Q_OBJECT
public:
    explicit Commands(QObject* parent = nullptr);
signals:
    void command(const QString& line);

private:
    void onReadable();
    QSocketNotifier notifier_;
    QByteArray pending_;
};

} // namespace bench
