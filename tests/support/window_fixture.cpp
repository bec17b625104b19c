/*
 * Fixtures over MainWindow, reached through a WindowProbe by role ids. They provide a private
 * settings folder that QSettings is pointed at, and a shown window whose end-of-run callback only
 * counts. Helpers open the port on a simulated modem and click controls as a user would.
 */
#include "support/window_fixture.h"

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

namespace {
MainWindow* started(int& endRuns)
{
    // Built in a helper so the initializer list can make the window before the probe that refers
    // to it. endRuns is declared earlier, so the counter this captures already exists.
    auto* window = new MainWindow([&endRuns] { ++endRuns; });
    window->show();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("window did not become active");
    return window;
}
} // namespace

StartedWindow::StartedWindow() : window(started(endRuns)), probe(*window) {}

StartedWindow::~StartedWindow() = default;

bool openOn(WindowProbe& window, const ModemSim& sim)
{
    window.list(id::PortList)->setText(QStringLiteral(" %1").arg(sim.port()));
    QTest::mouseClick(window.button(id::OpenPort), Qt::LeftButton);
    return window.button(id::OpenPort)->text() == QStringLiteral("Port is open");
}

void clickMoreSettings(WindowProbe& window)
{
    QCheckBox* box = window.moreSettings();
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

OpenedWindow::OpenedWindow()
{
    opened = openOn(*window, sim);
    // Cleared after the open, so the recorded line starts with what the test sends.
    sim.clear();
}
