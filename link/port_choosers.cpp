/*
 * Fills and links the port and rate choosers. Both rate lists get the six offered rates, and the
 * port list gets " 1" to " 1000". Port and PC-rate picks are remembered, and the two rate lists
 * mirror each other. Until restoreRemembered has read the store, remembered_ is left alone, so
 * picks are not written.
 */
#include "link/port_choosers.h"

#include "link/chooser_list.h"
#include "rules/ascii_text.h"

#include <QStringList>

bool isOfferedRate(const QString& text)
{
    // The comparison is exact: " 9600" or "9600 " is not an offered rate.
    for (std::string_view r : kRates) {
        if (text == fromAscii(r))
            return true;
    }
    return false;
}

PortChoosers::PortChoosers(ChooserList& port, ChooserList& pcRate, ChooserList& modemRate, QObject* parent)
    : QObject(parent), port_(port), pcRate_(pcRate), modemRate_(modemRate)
{
    for (ChooserList* list : {&pcRate_, &modemRate_})
        for (std::string_view rate : kRates)
            list->addItem(fromAscii(rate));
    connect(&port_, &ChooserList::picked, this, &PortChoosers::portPicked);
    connect(&pcRate_, &ChooserList::picked, this, &PortChoosers::pcRatePicked);
    connect(&modemRate_, &ChooserList::picked, this, &PortChoosers::modemRatePicked);
}

void PortChoosers::fillPortList()
{
    QStringList entries;
    entries.reserve(1000);
    for (int n = 1; n <= 1000; ++n)
        entries << QLatin1Char(' ') + QString::number(n);
    port_.addItems(entries);
}

void PortChoosers::restoreRemembered()
{
    remembered_ = RememberedChoices::read();
    port_.setText(remembered_.comPort());
    pcRate_.setText(remembered_.baudRate());
}

void PortChoosers::copyPcRateToModemRate() { modemRate_.setText(pcRate_.text()); }

QString PortChoosers::portText() const { return port_.text(); }
QString PortChoosers::pcRateText() const { return pcRate_.text(); }

void PortChoosers::portPicked() { remembered_.storeComPort(port_.text()); }

void PortChoosers::pcRatePicked()
{
    remembered_.storeBaudRate(pcRate_.text());
    // The PC rate is stored first, then copied into the modem-rate list.
    modemRate_.setText(pcRate_.text());
}

// A modem-rate pick only mirrors into the PC rate; it stores nothing, so the remembered rate
// changes only through a PC-rate pick.
void PortChoosers::modemRatePicked() { pcRate_.setText(modemRate_.text()); }
