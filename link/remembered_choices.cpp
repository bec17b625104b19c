#include "link/remembered_choices.h"

#include <QSettings>

namespace remembered {

namespace {

// The application's own store: on Linux $XDG_CONFIG_HOME/<name>/<name>.conf, on
// Windows the registry.
QString read(const char* key, const char* fallback)
{
    QSettings s;
    if (s.status() != QSettings::NoError)
        return QString::fromLatin1(fallback);
    const QVariant v = s.value(QStringLiteral("Settings/") + QLatin1String(key));
    if (!v.isValid())
        return QString::fromLatin1(fallback);
    // A value edited by hand into a list still comes back as the one text it reads as.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void write(const char* key, const QString& text)
{
    QSettings s;
    s.setValue(QStringLiteral("Settings/") + QLatin1String(key), text);
    s.sync(); // written now: the run may end without unwinding
}
} // namespace

QString comPort() { return read("ComPort", "3"); }
QString baudRate() { return read("BaudRate", "19200"); }
void storeComPort(const QString& text) { write("ComPort", text); }
void storeBaudRate(const QString& text) { write("BaudRate", text); }

} // namespace remembered
