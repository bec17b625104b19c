// The window at start, its choosers and remembered values, and what the
// technician sees when "Open port" cannot open anything.

#include "app/control_table.h"
#include "link/chooser_list.h"
#include "link/response_pane.h"
#include "support/event_wait.h"
#include "support/form_fixture.h"
#include "support/message_box_answerer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

QStringList visibleControls(Form1& form)
{
    QStringList out;
    for (const auto& row : controls::kTable) {
        QWidget* w = form.control(row.name);
        if (w->isVisible())
            out << w->objectName();
    }
    out.sort();
    return out;
}

QStringList startSet()
{
    QStringList s{"Label2", "Label1", "Combo2", "Combo1", "Command1", "Command36", "Command33"};
    s.sort();
    return s;
}

QString stored(const char* key)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Lumerack", "Lumerack");
    return s.value(QStringLiteral("Settings/") + key).toString();
}

bool hasStored(const char* key)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Lumerack", "Lumerack");
    return s.contains(QStringLiteral("Settings/") + key);
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void startsInThePortClosedState();
    void tabOrderWithThePortClosed();
    void firstStartShowsTheDefaults();
    void comPortListHoldsOneThousandEntries();
    void pickStoresTypingDoesNot();
    void arrowKeysPickAndStore();
    void rememberedValuesSurviveARestart();
    void rateListsMirrorOnlyOnPicks();
    void activationCopiesOnlyOnce();
    void unusableStoreLeavesDefaults();
    void closePortNeverOpened();
    void openPortFailures_data();
    void openPortFailures();
    void closeBoxEndsTheRun();
    void openAndCloseSwitchTheWindow();
    void openPressedTwice();
    void lineSettingsFollowTheRateList_data();
    void lineSettingsFollowTheRateList();
    void closeBoxSendsNothing();
    void modemGoneWhileOpen();
};

void TestWindow::startsInThePortClosedState()
{
    ConfigHome home;
    StartedForm form;
    QCOMPARE(form->windowTitle(), QString("Harkovy's Radio Modem Configuration Tool"));
    QCOMPARE(form->size(), QSize(586, 782));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(visibleControls(*form), startSet());
    QCOMPARE(form->button("Command1")->text(), QString("Open port"));
    QVERIFY(!form->Check1()->isChecked());
    QVERIFY(!form->Timer1().isActive());
    QCOMPARE(form->Timer1().interval(), 1000);
    QCOMPARE(form->Text2()->text(), QString());
    QCOMPARE(form->RSSI, std::int16_t(0));
    QCOMPARE(form->Laskuri, std::int16_t(0));
    QCOMPARE(QApplication::focusWidget(), form->button("Command1"));
    // Tooltips that end in a blank keep it; the one of "Close software" does not.
    QVERIFY(form->button("Command20")->toolTip().endsWith(". "));
    QVERIFY(form->button("Command11")->toolTip().endsWith(". "));
    QVERIFY(form->button("Command33")->toolTip().endsWith("cycle."));
    QCOMPARE(form->button("Command11")->toolTip().size(), 102);
}

void TestWindow::tabOrderWithThePortClosed()
{
    ConfigHome home;
    StartedForm form;
    const QList<QWidget*> expected = {form->list("Combo1"), form->list("Combo2"),
                                      form->button("Command33"), form->button("Command36"),
                                      form->button("Command1")};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == next || next->isAncestorOf(focus),
                 qPrintable(QString("focus on %1, expected %2")
                                .arg(focus ? focus->objectName() : "nothing", next->objectName())));
    }
}

void TestWindow::firstStartShowsTheDefaults()
{
    ConfigHome home;
    StartedForm form;
    QCOMPARE(form->list("Combo2")->text(), QString("3"));
    QCOMPARE(form->list("Combo1")->text(), QString("19200"));
    QCOMPARE(form->list("Combo3")->text(), QString("19200"));
    QVERIFY(!hasStored("ComPort"));
    QVERIFY(!hasStored("BaudRate"));
}

void TestWindow::comPortListHoldsOneThousandEntries()
{
    ConfigHome home;
    StartedForm form;
    ChooserList* ports = form->list("Combo2");
    QCOMPARE(ports->count(), 1000);
    QCOMPARE(ports->itemText(0), QString(" 1"));
    QCOMPARE(ports->itemText(8), QString(" 9"));
    QCOMPARE(ports->itemText(9), QString(" 10"));
    QCOMPARE(ports->itemText(999), QString(" 1000"));
    QStringList rates;
    for (int i = 0; i < form->list("Combo1")->count(); ++i)
        rates << form->list("Combo1")->itemText(i);
    QCOMPARE(rates, QStringList({"1200", "2400", "4800", "9600", "19200", "38400"}));
}

void TestWindow::pickStoresTypingDoesNot()
{
    ConfigHome home;
    StartedForm form;
    ChooserList* ports = form->list("Combo2");

    ports->lineEdit()->selectAll();
    QTest::keyClicks(ports->lineEdit(), "5");
    QTest::keyClick(ports->lineEdit(), Qt::Key_Return);
    QCOMPARE(ports->text(), QString("5"));
    QVERIFY(!hasStored("ComPort"));
    QCOMPARE(ports->count(), 1000); // Enter adds no entry

    pickWithMouse(ports, " 12");
    QCOMPARE(ports->text(), QString(" 12"));
    QCOMPARE(stored("ComPort"), QString(" 12"));
}

void TestWindow::arrowKeysPickAndStore()
{
    ConfigHome home;
    StartedForm form;
    ChooserList* ports = form->list("Combo2");
    pickWithMouse(ports, " 3");
    QCOMPARE(stored("ComPort"), QString(" 3"));
    ports->setFocus();
    for (const char* expected : {" 4", " 5", " 6"}) {
        QTest::keyClick(ports, Qt::Key_Down);
        QCOMPARE(ports->text(), QString(expected));
        QCOMPARE(stored("ComPort"), QString(expected));
    }
}

void TestWindow::rememberedValuesSurviveARestart()
{
    ConfigHome home;
    {
        StartedForm form;
        pickWithMouse(form->list("Combo2"), " 12");
        pickWithMouse(form->list("Combo1"), "9600");
        // A typed value afterwards is not kept.
        form->list("Combo2")->lineEdit()->setText("7");
    }
    QFile file(home.settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    StartedForm again;
    QCOMPARE(again->list("Combo2")->text(), QString(" 12"));
    QCOMPARE(again->list("Combo1")->text(), QString("9600"));
    QCOMPARE(again->list("Combo3")->text(), QString("9600"));
}

void TestWindow::rateListsMirrorOnlyOnPicks()
{
    ConfigHome home;
    StartedForm form;
    ChooserList* pc = form->list("Combo1");
    ChooserList* modem = form->list("Combo3");

    pickWithMouse(pc, "9600");
    QCOMPARE(stored("BaudRate"), QString("9600"));
    QCOMPARE(modem->text(), QString("9600")); // also while the modem-rate list is hidden
    QVERIFY(modem->isHidden());

    // A pick in the modem-rate list mirrors back but stores nothing.
    modem->show();
    pickWithMouse(modem, "38400");
    QCOMPARE(pc->text(), QString("38400"));
    QCOMPARE(stored("BaudRate"), QString("9600"));

    // Typing a rate mirrors nothing and stores nothing, also when the typed
    // text equals an entry and the technician presses Enter or leaves the list.
    for (const char* typed : {"57600", "2400"}) {
        pc->setFocus();
        pc->lineEdit()->selectAll();
        QTest::keyClicks(pc->lineEdit(), typed);
        QTest::keyClick(pc->lineEdit(), Qt::Key_Return);
        form->button("Command1")->setFocus();
        QCOMPARE(pc->text(), QString(typed));
        QCOMPARE(modem->text(), QString("38400"));
        QCOMPARE(stored("BaudRate"), QString("9600"));
    }
}

void TestWindow::activationCopiesOnlyOnce()
{
    ConfigHome home;
    StartedForm form;
    QCOMPARE(form->list("Combo3")->text(), QString("19200"));
    form->list("Combo1")->lineEdit()->setText("4800");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.form.get()));
    QCOMPARE(form->list("Combo3")->text(), QString("19200"));
}

void TestWindow::unusableStoreLeavesDefaults()
{
    ConfigHome home;
    // The settings folder is a plain file: nothing can be read or written.
    QFile blocker(home.path() + "/Lumerack");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StartedForm form;
    QCOMPARE(form->list("Combo2")->text(), QString("3"));
    QCOMPARE(form->list("Combo1")->text(), QString("19200"));
    pickWithMouse(form->list("Combo2"), " 4");
    QCOMPARE(form->list("Combo2")->text(), QString(" 4"));
    StartedForm again;
    QCOMPARE(again->list("Combo2")->text(), QString("3"));
}

void TestWindow::closePortNeverOpened()
{
    ConfigHome home;
    StartedForm form;
    MessageBoxAnswerer boxes;
    QTest::mouseClick(form->button("Command36"), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(boxes.seen().isEmpty());
    QCOMPARE(visibleControls(*form), startSet());
    QCOMPARE(form->button("Command1")->text(), QString("Open port"));
}

void TestWindow::openPortFailures_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("message");
    QTest::newRow("no device behind the number") << " 999" << "Invalid port number.";
    QTest::newRow("text that starts with a letter") << "COM5" << "Invalid port number.";
    QTest::newRow("negative") << "-4" << "Invalid port number.";
    QTest::newRow("beyond 16 bits") << "40000" << "Unknown error.";
    QTest::newRow("exponent beyond 16 bits") << "1E9" << "Unknown error.";
}

void TestWindow::openPortFailures()
{
    QFETCH(QString, portText);
    QFETCH(QString, message);
    ConfigHome home;
    StartedForm form;
    form->list("Combo2")->lineEdit()->setText(portText);
    MessageBoxAnswerer boxes;
    QTest::mouseClick(form->button("Command1"), Qt::LeftButton);
    QCOMPARE(boxes.seen().size(), 1);
    const SeenBox& box = boxes.seen().first();
    QCOMPARE(box.title, QString("Lumerack"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(visibleControls(*form), startSet());
    QCOMPARE(form->button("Command1")->text(), QString("Open port"));
}

void TestWindow::closeBoxEndsTheRun()
{
    ConfigHome home;
    StartedForm form;
    form->close();
    QCOMPARE(form.endRuns, 1);
}

void TestWindow::openAndCloseSwitchTheWindow()
{
    OpenedForm o;
    QVERIFY(o.opened);
    Form1& form = *o.form;
    QStringList openSet = startSet();
    for (auto name : controls::kPortOpenList)
        openSet << controls::qstr(name);
    openSet.sort();
    QCOMPARE(visibleControls(form), openSet);
    QCOMPARE(form.button("Command1")->text(), QString("Port is open"));
    QCOMPARE(form.Text2()->text(), QString()); // empty at the first open
    QCOMPARE(form.list("Combo3")->text(), QString("19200"));

    QTest::mouseClick(form.button("Command36"), Qt::LeftButton);
    QCOMPARE(visibleControls(form), startSet());
    QCOMPARE(form.button("Command1")->text(), QString("Open port"));
    // A second close with nothing open shows nothing.
    MessageBoxAnswerer boxes;
    QTest::mouseClick(form.button("Command36"), Qt::LeftButton);
    QTest::qWait(30);
    QVERIFY(boxes.seen().isEmpty());
}

void TestWindow::openPressedTwice()
{
    OpenedForm o;
    QVERIFY(o.opened);
    MessageBoxAnswerer boxes;
    QTest::mouseClick(o.form->button("Command1"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({"Port already open."}));
    QCOMPARE(o.form->button("Command1")->text(), QString("Port is open"));
    QVERIFY(o.form->Text2()->isVisible());
    // Still the same open port.
    o.form->button("Command22")->click();
    QVERIFY(o.sim.waitForBytes(7, 1000));
    QCOMPARE(o.sim.received(), QByteArray("SL+++\r\n"));
}

void TestWindow::lineSettingsFollowTheRateList_data()
{
    QTest::addColumn<QString>("firstRate");
    QTest::addColumn<QString>("secondRate");
    QTest::addColumn<int>("firstBaud");
    QTest::addColumn<int>("secondBaud");
    QTest::newRow("changed between two opens") << "9600" << "19200" << 9600 << 19200;
    QTest::newRow("six digits keep the last") << "38400" << "115200" << 38400 << 38400;
    QTest::newRow("leading blank keeps the last") << "1200" << " 2400" << 1200 << 1200;
    // Nothing has matched yet in this run: the control's standing 9600.
    QTest::newRow("no match at the first open") << "57600" << "4800" << 9600 << 4800;
}

void TestWindow::lineSettingsFollowTheRateList()
{
    QFETCH(QString, firstRate);
    QFETCH(QString, secondRate);
    QFETCH(int, firstBaud);
    QFETCH(int, secondBaud);
    ConfigHome home;
    ModemSim sim(101);
    StartedForm form;
    form->list("Combo1")->lineEdit()->setText(firstRate);
    QVERIFY(openOn(*form, sim));
    QCOMPARE(sim.lineSettings().baud, firstBaud);
    QCOMPARE(sim.lineSettings().dataBits, 8);
    QCOMPARE(sim.lineSettings().parity, 'N');
    QCOMPARE(sim.lineSettings().stopBits, 1.0);
    QTest::mouseClick(form->button("Command36"), Qt::LeftButton);
    form->list("Combo1")->lineEdit()->setText(secondRate);
    QVERIFY(openOn(*form, sim));
    QCOMPARE(sim.lineSettings().baud, secondBaud);
}

void TestWindow::closeBoxSendsNothing()
{
    OpenedForm o;
    QVERIFY(o.opened);
    o.form->Timer1().start(); // the meter running changes nothing here
    o.form->close();
    QCOMPARE(o.form.endRuns, 1);
    QTest::qWait(50);
    QCOMPARE(o.sim.received(), QByteArray());
}

void TestWindow::modemGoneWhileOpen()
{
    OpenedForm o;
    QVERIFY(o.opened);
    Form1& form = *o.form;
    o.sim.hangUp();
    const double before = testwait::processCpuMs();
    testwait::runFor(1000);
    QVERIFY2(testwait::processCpuMs() - before < 50, "the vanished port keeps the processor busy");

    // The window still answers, and the buttons say what happened.
    MessageBoxAnswerer boxes;
    QTest::mouseClick(form.button("Command36"), Qt::LeftButton);
    QCOMPARE(form.button("Command1")->text(), QString("Open port"));
    QTest::mouseClick(form.button("Command1"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({"Invalid port number."}));
    QCOMPARE(visibleControls(form), startSet());
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
