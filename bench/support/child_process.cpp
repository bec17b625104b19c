/*
 * Carries the line protocol between a benchmark parent and the copy of itself it starts. On the
 * parent's side, Child launches the same executable, scans its standard output line by line in
 * waitFor, writes commands with send, and in finish asks it to quit or kills it. On the child's
 * side, say prints and flushes each answer, and Commands reads standard input through a socket
 * notifier and emits one signal per line. prepareEnvironment has to run before the application
 * object is built, so that both ends share the platform and the runtime folder.
 */
#include "child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace bench {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds are scaled to nanoseconds in 64 bits before adding; for example, 2 s and 5 ns give
    // 2000000005.
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void prepareEnvironment()
{
    // Only filled in when unset or empty, so a platform named by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A per-user folder under the temp path, such as <temp>/bench-runtime-1000 for user id
        // 1000. Its permissions are owner-only.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/bench-runtime-" + QByteArray::number(::getuid());
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QFile::setPermissions(QString::fromLocal8Bit(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
}

Child::~Child()
{
    finish();
}

bool Child::start(const QStringList& arguments)
{
    // The child's standard error goes straight to the parent's, so only standard output is left to
    // read as protocol lines.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The stamp is taken before the launch, so startedAtNs includes the start-up cost.
    startedAt_ = monotonicNs();
    process_.start(QCoreApplication::applicationFilePath(), arguments);
    // Gives false when the process has not started within 10 s.
    return process_.waitForStarted(10000);
}

std::optional<QString> Child::waitFor(const QString& word, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            // Matches the word alone or followed by a space, so "ready" does not match "readyx".
            // For "report received 5 ...", this returns "received 5 ...".
            if (line == word || line.startsWith(word + QLatin1Char(' ')))
                return line.mid(word.size()).trimmed();
            // Other lines are passed over, but lines starting with "failed" or "unknown" are
            // echoed to stderr so a child's failure is visible.
            if (line.startsWith(QLatin1String("failed")) || line.startsWith(QLatin1String("unknown")))
                std::fprintf(stderr, "child: %s\n", qPrintable(line));
        }
        // The remaining budget is recomputed on each pass, so repeated waits never add up to more
        // than timeoutMs.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || process_.state() == QProcess::NotRunning)
            return std::nullopt;
        process_.waitForReadyRead(int(left));
    }
}

void Child::send(const QString& line)
{
    process_.write((line + QLatin1Char('\n')).toUtf8());
    // Blocks for at most 1 s until the bytes are written.
    process_.waitForBytesWritten(1000);
}

void Child::finish()
{
    // A no-op when the child never started or has already exited, so calling it again from the
    // destructor does nothing.
    if (process_.state() == QProcess::NotRunning)
        return;
    send(QStringLiteral("quit"));
    // Gives the child 5 s to obey "quit", then kills it and waits up to 2 s more.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    // The flush is needed because standard output to a pipe is buffered, and the parent blocks
    // waiting for each whole line.
    std::fflush(stdout);
}

Commands::Commands(QObject* parent)
    : QObject(parent), notifier_(STDIN_FILENO, QSocketNotifier::Read)
{
    // Fires whenever file descriptor 0 has data or has reached end of file.
    connect(&notifier_, &QSocketNotifier::activated, this, &Commands::onReadable);
}

void Commands::onReadable()
{
    char buffer[256];
    // Reads raw from the descriptor with no stdio buffering in between, so nothing sits unread
    // while the notifier stays quiet.
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Zero means end of file, and a negative value means an error.
    if (n <= 0) {
        // The parent went away: nobody is left to measure for.
        notifier_.setEnabled(false);
        emit command(QStringLiteral("quit"));
        return;
    }
    // Bytes after the last newline stay in `pending_` until the rest of their line arrives.
    pending_.append(buffer, int(n));
    qsizetype end;
    // For example, "click\nrep" emits "click" and keeps "rep" for the next read.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
        pending_.remove(0, end + 1);
        emit command(line);
    }
}

} // namespace bench
