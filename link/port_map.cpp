/*
 * Maps a port number to a device path and derives receive-pacing delays from the baud rate. On
 * Windows the number becomes COMn. Elsewhere a link named comN in the user's config folder decides
 * first, and on Linux numbers fall into three blocks of 32 tty devices. The pacing times count ten
 * bits per character and round up.
 */
#include "link/port_map.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <algorithm>

namespace portmap {

QString linkFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Lumerack/ports");
}

QString deviceFor(int port, const QString& folder)
{
    return deviceFor(port, folder, QStringLiteral("/dev"));
}

QString deviceFor(int port, const QString& folder, const QString& deviceFolder)
{
    // Zero and negative numbers name no device on any platform.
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
    if (link.isSymLink() || link.exists()) {
        const QString target = link.canonicalFilePath();
        // A dangling link gives an empty name, so the port counts as missing.
        return !target.isEmpty() && QFileInfo::exists(target) ? target : QString();
    }
#  ifdef Q_OS_LINUX
    struct Range {
        int first;
        const char* stem;
    };
    static constexpr Range ranges[] = {{1, "ttyS"}, {33, "ttyUSB"}, {65, "ttyACM"}};
    for (const Range& r : ranges) {
        // Port 40 lies in the ttyUSB block: 40 - 33 gives ttyUSB7. Ports above 96 map to nothing.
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

namespace pacing {

namespace {
int charTimesMs(int chars, int baud)
{
    // Ten bits per character, in milliseconds: 2 characters at 9600 baud is 20000/9600, rounded up
    // to 3. A baud of 0 is treated as 1, and the result is capped at 1000000.
    const long long bits = 10LL * chars * 1000;
    const long long b = std::max(baud, 1);
    return int(std::min<long long>((bits + b - 1) / b, 1000000));
}
} // namespace

int quietMs(int baud)
{
    return std::max(2, charTimesMs(2, baud));
}

int latestMs(int baud)
{
    // 32 characters at 9600 baud rounds up to 34 ms; at 38400 baud it is 9 ms, so the 20 ms floor
    // applies.
    return std::max(20, charTimesMs(32, baud));
}

} // namespace pacing
