#pragma once
// Which device a COM port number stands for.

#include <QString>

namespace portmap {

// The folder of per-user port links: a link named comN there names the device
// for port N. $XDG_CONFIG_HOME/<organization>/ports on Linux, beside the
// settings.
QString linkFolder();

// The device for the port number, or an empty text when the number names no
// existing device. Windows: COMn. Elsewhere: the link comN in `folder` when it
// exists, else COM1-32 -> /dev/ttyS0-31, COM33-64 -> /dev/ttyUSB0-31,
// COM65-96 -> /dev/ttyACM0-31 (macOS: see the source).
QString deviceFor(int port, const QString& folder);
// The same, with the table's devices looked up in `deviceFolder` in place of
// /dev (tests lay out a fake one).
QString deviceFor(int port, const QString& folder, const QString& deviceFolder);

} // namespace portmap
