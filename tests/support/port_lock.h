#pragma once
// The lock files that keep other programs off a serial device while a port
// is open on it (UUCP style: LCK..<device without /dev/, '/' as '_'), in the
// folders QSerialPort may put them: the first of its list that it can write.

#include <QString>
#include <QStringList>

namespace portlock {

// Every lock file for the device that exists now, in any of those folders.
QStringList filesFor(const QString& devicePath);

// The process id written in a lock file; 0 when there is none.
qint64 holderOf(const QString& lockFile);

} // namespace portlock
