#pragma once
// The COM port list, the PC-rate list and the modem-rate list: their entries,
// the remembered port and PC rate, and the mirroring of the two rate lists.

#include "link/remembered_choices.h"

#include <QObject>
#include <QString>
#include <array>
#include <string_view>

class ChooserList;

// The six rates offered by the PC-rate and the modem-rate list.
inline constexpr auto kRates =
    std::to_array<std::string_view>({"1200", "2400", "4800", "9600", "19200", "38400"});

// Whether the text is exactly one of the six rates.
bool isOfferedRate(const QString& text);

class PortChoosers : public QObject {
    Q_OBJECT
public:
    PortChoosers(ChooserList& port, ChooserList& pcRate, ChooserList& modemRate, QObject* parent = nullptr);

    void fillPortList();              // " 1" to " 1000"
    void restoreRemembered();         // port, then PC rate; the store is read here, once
    void copyPcRateToModemRate();     // once, when the window is first activated

    QString portText() const;
    QString pcRateText() const;

private:
    void portPicked();
    void pcRatePicked();
    void modemRatePicked();

    ChooserList& port_;
    ChooserList& pcRate_;
    ChooserList& modemRate_;
    RememberedChoices remembered_;
};
