/*
 * Maps a COM port number to a device path, with an empty result when no device exists. On Windows
 * the result is COMn. Elsewhere a per-user link named comN is resolved first. On Linux, when there
 * is no such link, a fixed table of 32-port ranges is tried.
 */
#include "serial/port_map.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace portmap {

QString linkFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + QCoreApplication::organizationName()
        + QStringLiteral("/ports");
}

QString deviceFor(int port, const QString& folder)
{
    return deviceFor(port, folder, QStringLiteral("/dev"));
}

QString deviceFor(int port, const QString& folder, const QString& deviceFolder)
{
    if (port < 1)
        return {};
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    Q_UNUSED(deviceFolder);
    return QStringLiteral("COM%1").arg(port);
#else
    // A link the user made decides on its own: when its device is gone (adapter
    // unplugged) the port is missing, rather than silently some other device.
    const QFileInfo link(QDir(folder).filePath(QStringLiteral("com%1").arg(port)));
    // isSymLink also catches a dangling link that exists() would miss; its canonical path is then
    // empty, so the port yields no device instead of falling through to the table.
    if (link.isSymLink() || link.exists()) {
        const QString target = link.canonicalFilePath();
        return !target.isEmpty() && QFileInfo::exists(target) ? target : QString();
    }
#  ifdef Q_OS_LINUX
    struct Range {
        int first;
        const char* stem;
    };
    static constexpr Range ranges[] = {{1, "ttyS"}, {33, "ttyUSB"}, {65, "ttyACM"}};
    for (const Range& r : ranges) {
        // Port 40 falls in the range starting at 33, giving the ttyUSB device numbered 7 in
        // deviceFolder.
        if (port >= r.first && port < r.first + 32) {
            const QString device = QDir(deviceFolder).filePath(
                QLatin1String(r.stem) + QString::number(port - r.first));
            return QFileInfo::exists(device) ? device : QString();
        }
    }
#  else
    Q_UNUSED(deviceFolder);
#  endif
    return {};
#endif
}

} // namespace portmap
