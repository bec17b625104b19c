/*
 * Fixtures over Form1: a private settings folder that QSettings is pointed at, and a shown form
 * that is waited on until active, with only a warning if it never is. The form's end-of-run
 * callback only counts. Helpers open the port on a simulated modem and work controls with real
 * mouse clicks. OpenedForm opens the port first and then clears the simulator, so tests see only
 * what comes after.
 */
#include "support/form_fixture.h"

#include "link/chooser_list.h"
#include "sim/modem_sim.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QSettings>
#include <QPushButton>
#include <QTest>
#include <QtGlobal>

ConfigHome::ConfigHome()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path());
}

QString ConfigHome::settingsFile() const { return path() + QStringLiteral("/Lumerack/Lumerack.conf"); }

StartedForm::StartedForm()
{
    form = std::make_unique<Form1>([this] { ++endRuns; });
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("window did not become active");
}

StartedForm::~StartedForm() = default;

bool openOn(Form1& form, const ModemSim& sim)
{
    // The port number goes in with a leading blank, e.g. " 101" for port 101.
    form.list("Combo2")->setText(QStringLiteral(" %1").arg(sim.port()));
    QTest::mouseClick(form.button("Command1"), Qt::LeftButton);
    return form.button("Command1")->text() == QStringLiteral("Port is open");
}

void clickMoreSettings(Form1& form)
{
    QCheckBox* box = form.Check1();
    // Clicked 8 pixels from the left at mid height, near the left edge where the tick box sits,
    // rather than at the widget's centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void pickWithMouse(ChooserList* list, const QString& entry)
{
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = list->model()->index(list->findText(entry), 0);
    QVERIFY(index.isValid());
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_VERIFY(!view->isVisible());
}

OpenedForm::OpenedForm()
{
    opened = openOn(*form, sim);
    sim.clear();
}
