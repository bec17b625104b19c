/*
 * Reads what a process costs from Linux /proc. Resident memory comes from the process's status
 * file. Processor time is summed from each thread's schedstat, and context switches from each
 * thread's status. A process whose status cannot be read gives all zeros with valid left false.
 */
#include "process_figures.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace bench {

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, which the callers treat as zero.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

long long statusField(const QByteArray& status, const char* name)
{
    for (const QByteArray& line : status.split('\n')) {
        // Takes the first number after the first line's prefix; for example, "VmRSS:   12345 kB"
        // gives 12345. A missing field gives 0.
        if (line.startsWith(name))
            return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

ProcessFigures processFigures(pid_t pid)
{
    ProcessFigures f;
    const QString base = QStringLiteral("/proc/%1").arg(pid);
    const QByteArray status = readAll(base + QStringLiteral("/status"));
    // An empty status means the process is gone or unreadable.
    if (status.isEmpty())
        return f;
    // The value is in kB, so dividing by 1024 gives MB; 12345 kB is about 12.06 MB.
    f.residentMb = statusField(status, "VmRSS:") / 1024.0;
    // schedstat has nanoseconds; stat's ticks are too coarse for an idle process.
    const QStringList tasks = QDir(base + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    long long ns = 0;
    for (const QString& task : tasks) {
        const QString dir = base + QStringLiteral("/task/") + task;
        // The first field of schedstat is the thread's time on a processor, in nanoseconds.
        ns += readAll(dir + QStringLiteral("/schedstat")).split(' ').value(0).toLongLong();
        const QByteArray s = readAll(dir + QStringLiteral("/status"));
        // Voluntary and involuntary switches are added into one count.
        f.wakeUps += statusField(s, "voluntary_ctxt_switches:") + statusField(s, "nonvoluntary_ctxt_switches:");
    }
    f.cpuSeconds = ns / 1e9;
    f.valid = true;
    return f;
}

double ownResidentMb()
{
    return processFigures(::getpid()).residentMb;
}

} // namespace bench
