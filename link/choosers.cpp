/*
 * Wires the three drop-down lists on the form. The port list gets a thousand numbered entries. The
 * port and PC-rate lists are restored from the remembered settings and stored again when picked.
 * Picking a PC rate copies its text into the modem-rate list, and picking a modem rate copies it
 * back into the PC-rate list.
 */
#include "link/choosers.h"

#include "app/form1.h"
#include "link/chooser_list.h"
#include "link/remembered.h"

#include <QStringList>

Choosers::Choosers(Form1& form) : form_(form)
{
    QObject::connect(form_.list("Combo2"), &ChooserList::Click, &form_, [this] { Combo2_Click(); });
    QObject::connect(form_.list("Combo1"), &ChooserList::Click, &form_, [this] { Combo1_Click(); });
    QObject::connect(form_.list("Combo3"), &ChooserList::Click, &form_, [this] { Combo3_Click(); });
}

void Choosers::fillComPortList()
{
    QStringList entries;
    entries.reserve(1000);
    for (int n = 1; n <= 1000; ++n)
        entries << QLatin1Char(' ') + QString::number(n);
    form_.list("Combo2")->addItems(entries);
}

void Choosers::restoreRemembered()
{
    // A remembered text that matches no entry is still shown, and setText then leaves no entry
    // selected.
    form_.list("Combo2")->setText(remembered::comPort());
    form_.list("Combo1")->setText(remembered::baudRate());
}

void Choosers::copyOnActivation() { form_.list("Combo3")->setText(form_.list("Combo1")->text()); }

void Choosers::Combo2_Click() { remembered::storeComPort(form_.list("Combo2")->text()); }

void Choosers::Combo1_Click()
{
    remembered::storeBaudRate(form_.list("Combo1")->text());
    form_.list("Combo3")->setText(form_.list("Combo1")->text());
}

void Choosers::Combo3_Click() { form_.list("Combo1")->setText(form_.list("Combo3")->text()); }
