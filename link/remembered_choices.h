#pragma once
// The last COM port and PC rate picked from their lists, kept per user under
// the application's name. The store is read once, at start: its two values
// and whether picks may be written back come from that one read. A store that
// cannot be read, or that holds values the tool never writes, is left alone
// for the whole run and the defaults are used, silently.

#include <QString>

class RememberedChoices {
public:
    // Reads the application's own store, never the organisation-wide or
    // system-wide ones that QSettings would otherwise fall back on.
    static RememberedChoices read();

    QString comPort() const { return comPort_; }   // "3" when nothing is stored
    QString baudRate() const { return baudRate_; } // "19200" when nothing is stored

    // Each writes the store at once, unless the read left it alone. What is
    // read stays as it was: a pick counts from the next start on.
    void storeComPort(const QString& text) const;
    void storeBaudRate(const QString& text) const;

private:
    QString comPort_ = QStringLiteral("3");
    QString baudRate_ = QStringLiteral("19200");
    bool leftAlone_ = true; // nothing read yet, nothing written
};
