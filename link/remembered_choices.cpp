#include "link/remembered_choices.h"

#include <QFile>
#include <QSettings>

namespace remembered {

namespace {

// Qt decodes a "@Variant(...)" value as it loads the file, recursing once per
// level of nesting: a deep one, which only a hand edit puts there, overflows
// the stack. The tool never writes one, so a file that holds one is left
// alone like a store that cannot be read or written.
bool holdsForeignValues(const QSettings& s)
{
    QFile file(s.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false; // no file (or the registry): QSettings has its say
    return file.readAll().contains("@Variant(");
}

// The application's own store: on Linux $XDG_CONFIG_HOME/<name>/<name>.conf, on
// Windows the registry.
QString read(const char* key, const char* fallback)
{
    QSettings s;
    if (s.status() != QSettings::NoError || holdsForeignValues(s))
        return QString::fromLatin1(fallback);
    const QVariant v = s.value(QStringLiteral("Settings/") + QLatin1String(key));
    // A value edited by hand into a list still comes back as the one text it reads as.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    // A value that reads as no text at all (a rectangle, say) counts as missing.
    if (!v.isValid() || !v.canConvert<QString>())
        return QString::fromLatin1(fallback);
    return v.toString();
}

void write(const char* key, const QString& text)
{
    QSettings s;
    if (holdsForeignValues(s))
        return;
    s.setValue(QStringLiteral("Settings/") + QLatin1String(key), text);
    s.sync(); // written now: the run may end without unwinding
}
} // namespace

QString comPort() { return read("ComPort", "3"); }
QString baudRate() { return read("BaudRate", "19200"); }
void storeComPort(const QString& text) { write("ComPort", text); }
void storeBaudRate(const QString& text) { write("BaudRate", text); }

} // namespace remembered
