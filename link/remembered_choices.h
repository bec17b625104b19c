#pragma once
// The per-user store of the last picked COM port and PC rate, under the
// application's name. A store that cannot be read or written leaves the
// defaults in use, silently.

#include <QString>

namespace remembered {

QString comPort();   // "3" when nothing is stored
QString baudRate();  // "19200" when nothing is stored
void storeComPort(const QString& text);
void storeBaudRate(const QString& text);

} // namespace remembered
