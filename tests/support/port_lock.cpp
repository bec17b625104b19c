/*
 * Derives a device's UUCP lock file name and lists the copies present in a fixed set of folders;
 * "/dev/pts/3" becomes "LCK..pts_3". canonicalFilePath is empty for a missing file. That one check
 * both skips absent files and merges folders that are links to one another.
 */
#include "support/port_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace portlock {

QStringList filesFor(const QString& devicePath)
{
    QString name = devicePath;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name = QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    static const QStringList folders = {
        QStringLiteral("/var/lock"),       QStringLiteral("/etc/locks"),
        QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
        QStringLiteral("/tmp"),            QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
    };
    QStringList found;
    for (const QString& folder : folders) {
        const QString file = QDir(folder).filePath(name);
        // /var/lock is often a link to /run/lock: one file, named once.
        const QString real = QFileInfo(file).canonicalFilePath();
        if (!real.isEmpty() && !found.contains(real))
            found << real;
    }
    return found;
}

qint64 holderOf(const QString& lockFile)
{
    QFile f(lockFile);
    // A missing or unreadable file gives 0, and so does a first line that is not a number.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readLine().trimmed().toLongLong();
}

} // namespace portlock
