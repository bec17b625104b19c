#include "link/remembered_choices.h"

#include <QFile>
#include <QSettings>

namespace {

// On Linux $XDG_CONFIG_HOME/<name>/<name>.conf, on Windows the registry. A
// value missing there is missing: the organisation-wide and system-wide files
// are not asked.
class OwnStore : public QSettings {
public:
    OwnStore() { setFallbacksEnabled(false); }
};

// Qt decodes a "@Variant(...)" value as it reads it, recursing once per level
// of nesting: a deep one, which only a hand edit puts there, overflows the
// stack. The tool never writes one, so a file that holds one is left alone
// like a store that cannot be read.
bool holdsForeignValues(const QSettings& s)
{
    QFile file(s.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false; // no file (or the registry): QSettings has its say
    return file.readAll().contains("@Variant(");
}

QString key(const char* name) { return QStringLiteral("Settings/") + QLatin1String(name); }

QString textAt(const QSettings& s, const char* name, const QString& fallback)
{
    const QVariant v = s.value(key(name));
    // A value edited by hand into a list still comes back as the one text it reads as.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    // A value that reads as no text at all (a rectangle, say) counts as missing.
    if (!v.isValid() || !v.canConvert<QString>())
        return fallback;
    return v.toString();
}

void write(const char* name, const QString& text)
{
    OwnStore s;
    if (holdsForeignValues(s)) // put there by hand since the start
        return;
    s.setValue(key(name), text);
    s.sync(); // written now: the run may end without unwinding
}

} // namespace

RememberedChoices RememberedChoices::read()
{
    RememberedChoices out;
    // QSettings keeps a file it has parsed for the rest of the process and
    // reports a format error only to the first reader: this is that reader.
    // Its status also covers the organisation-wide and system-wide files it
    // opens without taking values from them: a broken one of those leaves
    // this store alone too.
    const OwnStore s;
    if (s.status() != QSettings::NoError || holdsForeignValues(s))
        return out;
    out.leftAlone_ = false;
    out.comPort_ = textAt(s, "ComPort", out.comPort_);
    out.baudRate_ = textAt(s, "BaudRate", out.baudRate_);
    return out;
}

void RememberedChoices::storeComPort(const QString& text) const
{
    if (!leftAlone_)
        write("ComPort", text);
}

void RememberedChoices::storeBaudRate(const QString& text) const
{
    if (!leftAlone_)
        write("BaudRate", text);
}
