// The window at start, its choosers and remembered values, and what the
// technician sees when "Open port" cannot open anything.

#include "app/control_table.h"
#include "link/chooser_list.h"
#include "link/modem_link.h"
#include "link/port_switch.h"
#include "link/response_pane.h"
#include "meter/signal_meter.h"
#include "rules/ascii_text.h"
#include "serial/port_map.h"
#include "serial/serial_port_control.h"
#include "support/event_wait.h"
#include "support/window_fixture.h"
#include "support/message_box_answerer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sorted object names of every visible control in the table. Sorting lets the result be compared
// with startSet whatever the table's order.
QStringList visibleControls(WindowProbe& window)
{
    QStringList out;
    for (const auto& row : controls::kTable) {
        QWidget* w = window.control(row.name);
        if (w->isVisible())
            out << w->objectName();
    }
    out.sort();
    return out;
}

// The seven controls shown with the port closed, sorted the same way as visibleControls.
QStringList startSet()
{
    QStringList s;
    for (std::string_view name : {id::PortListLabel, id::PcRateLabel, id::PortList, id::PcRate, id::OpenPort,
                                  id::ClosePort, id::CloseSoftware})
        s << fromAscii(name);
    s.sort();
    return s;
}

// Reads a key from the Settings group of the per-user native store. An absent key also gives an
// empty string, so hasStored is the way to tell absent from empty.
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

// How the settings store is spoilt before the window starts. OrganisationFile:
// the contents go to the file QSettings also falls back on for every program
// of the organisation, not to the tool's own store.
enum class Spoilt { Contents, OrganisationFile, Unreadable, SettingsFolderIsAFile, ConfigHomeIsAFile };

// A fixed seed makes the random-bytes case identical on every run, so a failure can be repeated.
// bounded(256) yields every byte value from 0 to 255.
QByteArray randomBytes(int n)
{
    QRandomGenerator gen(20240611);
    QByteArray out(n, Qt::Uninitialized);
    for (char& c : out)
        c = char(gen.bounded(256));
    return out;
}

// What the technician does after typing into a list.
enum class TypedThen { EnterInField, EnterOnList, OtherControl, ListOpened };

} // namespace

// Lets both enums serve as data columns.
Q_DECLARE_METATYPE(Spoilt)
Q_DECLARE_METATYPE(TypedThen)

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
    void typedRateIsNoPick_data();
    void typedRateIsNoPick();
    void activationCopiesOnlyOnce();
    void badSettingsStore_data();
    void badSettingsStore();
    void closePortNeverOpened();
    void typedPortTexts_data();
    void typedPortTexts();
    void portLinks_data();
    void portLinks();
    void closeBoxEndsTheRun();
    void openAndCloseSwitchTheWindow();
    void openPressedTwice();
    void lineSettingsFollowTheRateList_data();
    void lineSettingsFollowTheRateList();
    void closeBoxSendsNothing();
    void modemGoneWhileOpen();
    void modemGoneWhileIdle();
};

void TestWindow::startsInThePortClosedState()
{
    ConfigHome home;
    StartedWindow window;
    QCOMPARE(window->widget().windowTitle(), QString("Harkovy's Radio Modem Configuration Tool"));
    // Equal minimum and maximum sizes fix the window at 586 by 782, so it cannot be resized.
    QCOMPARE(window->widget().size(), QSize(586, 782));
    QCOMPARE(window->widget().minimumSize(), window->widget().maximumSize());
    QVERIFY(!(window->widget().windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window->widget().windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(visibleControls(*window), startSet());
    QCOMPARE(window->button(id::OpenPort)->text(), QString("Open port"));
    QVERIFY(!window->moreSettings()->isChecked());
    // The meter's timer is already set to 1000 ms but has not been started.
    QVERIFY(!window->meter().timer().isActive());
    QCOMPARE(window->meter().timer().interval(), 1000);
    QCOMPARE(window->pane()->text(), QString());
    QCOMPARE(window->meter().rssi(), std::int16_t(0));
    QCOMPARE(window->meter().tickCount(), std::int16_t(0));
    // Focus starts on Open port, which is the starting point the tab-order test relies on.
    QCOMPARE(QApplication::focusWidget(), window->button(id::OpenPort));
    // Tooltips that end in a blank keep it; the one of "Close software" does not.
    QVERIFY(window->button(id::GetRssiLevel)->toolTip().endsWith(". "));
    QVERIFY(window->button(id::SaveSettings)->toolTip().endsWith(". "));
    QVERIFY(window->button(id::CloseSoftware)->toolTip().endsWith("cycle."));
    QCOMPARE(window->button(id::SaveSettings)->toolTip().size(), 102);
}

void TestWindow::tabOrderWithThePortClosed()
{
    ConfigHome home;
    StartedWindow window;
    // Tabbing from Open port passes through these four controls and comes back to Open port.
    const QList<QWidget*> expected = {window->list(id::PcRate), window->list(id::PortList),
                                      window->button(id::CloseSoftware), window->button(id::ClosePort),
                                      window->button(id::OpenPort)};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // isAncestorOf accepts focus that lands inside the control, such as in an editable list's
        // line edit.
        QVERIFY2(focus == next || next->isAncestorOf(focus),
                 qPrintable(QString("focus on %1, expected %2")
                                .arg(focus ? focus->objectName() : "nothing", next->objectName())));
    }
}

void TestWindow::firstStartShowsTheDefaults()
{
    ConfigHome home;
    StartedWindow window;
    // The first-start port default is "3" with no leading blank, unlike the list entry " 3".
    // Nothing is stored before a pick.
    QCOMPARE(window->list(id::PortList)->text(), QString("3"));
    QCOMPARE(window->list(id::PcRate)->text(), QString("19200"));
    QCOMPARE(window->list(id::ModemRate)->text(), QString("19200"));
    QVERIFY(!hasStored("ComPort"));
    QVERIFY(!hasStored("BaudRate"));
}

void TestWindow::comPortListHoldsOneThousandEntries()
{
    ConfigHome home;
    StartedWindow window;
    ChooserList* ports = window->list(id::PortList);
    // Port entries carry a leading blank, from " 1" to " 1000", while rate entries carry none.
    QCOMPARE(ports->count(), 1000);
    QCOMPARE(ports->itemText(0), QString(" 1"));
    QCOMPARE(ports->itemText(8), QString(" 9"));
    QCOMPARE(ports->itemText(9), QString(" 10"));
    QCOMPARE(ports->itemText(999), QString(" 1000"));
    QStringList rates;
    for (int i = 0; i < window->list(id::PcRate)->count(); ++i)
        rates << window->list(id::PcRate)->itemText(i);
    QCOMPARE(rates, QStringList({"1200", "2400", "4800", "9600", "19200", "38400"}));
}

void TestWindow::pickStoresTypingDoesNot()
{
    ConfigHome home;
    StartedWindow window;
    ChooserList* ports = window->list(id::PortList);

    ports->lineEdit()->selectAll();
    QTest::keyClicks(ports->lineEdit(), "5");
    // Typed text followed by Return shows "5" but is not a pick: nothing is stored and the list
    // gains no entry. Only the mouse pick below stores, blank included.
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
    StartedWindow window;
    ChooserList* ports = window->list(id::PortList);
    pickWithMouse(ports, " 3");
    QCOMPARE(stored("ComPort"), QString(" 3"));
    ports->setFocus();
    // Each Down step counts as a pick: it moves to the next entry and stores it at once.
    for (const char* expected : {" 4", " 5", " 6"}) {
        QTest::keyClick(ports, Qt::Key_Down);
        QCOMPARE(ports->text(), QString(expected));
        QCOMPARE(stored("ComPort"), QString(expected));
    }
}

void TestWindow::rememberedValuesSurviveARestart()
{
    // The inner scope destroys the first window before the file is checked and a new window reads
    // it.
    ConfigHome home;
    {
        StartedWindow window;
        pickWithMouse(window->list(id::PortList), " 12");
        pickWithMouse(window->list(id::PcRate), "9600");
        // A typed value afterwards is not kept.
        window->list(id::PortList)->lineEdit()->setText("7");
    }
    // The picks must be in the settings file once the first window is gone.
    QFile file(home.settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    StartedWindow again;
    QCOMPARE(again->list(id::PortList)->text(), QString(" 12"));
    QCOMPARE(again->list(id::PcRate)->text(), QString("9600"));
    // The modem rate is restored from the same stored rate as the PC rate.
    QCOMPARE(again->list(id::ModemRate)->text(), QString("9600"));
}

void TestWindow::rateListsMirrorOnlyOnPicks()
{
    ConfigHome home;
    StartedWindow window;
    ChooserList* pc = window->list(id::PcRate);
    ChooserList* modem = window->list(id::ModemRate);

    pickWithMouse(pc, "9600");
    QCOMPARE(stored("BaudRate"), QString("9600"));
    // The mirrored value reaches the modem list even though that list is hidden.
    QCOMPARE(modem->text(), QString("9600")); // also while the modem-rate list is hidden
    QVERIFY(modem->isHidden());

    // A pick in the modem-rate list mirrors back but stores nothing.
    modem->show();
    pickWithMouse(modem, "38400");
    QCOMPARE(pc->text(), QString("38400"));
    QCOMPARE(stored("BaudRate"), QString("9600"));
}

void TestWindow::typedRateIsNoPick_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TypedThen>("then");
    QTest::newRow("an entry, Enter in the field") << "2400" << TypedThen::EnterInField;
    QTest::newRow("an entry, Enter on the list") << "2400" << TypedThen::EnterOnList;
    QTest::newRow("an entry, another control takes the focus") << "2400" << TypedThen::OtherControl;
    QTest::newRow("an entry, the list opened and closed") << "2400" << TypedThen::ListOpened;
    QTest::newRow("no entry, another control takes the focus") << "57600" << TypedThen::OtherControl;
}

// Typing a rate mirrors nothing and stores nothing, also when the typed text
// equals an entry; and the arrow keys go on from the entry picked last.
void TestWindow::typedRateIsNoPick()
{
    QFETCH(QString, typed);
    QFETCH(TypedThen, then);
    ConfigHome home;
    StartedWindow window;
    ChooserList* pc = window->list(id::PcRate);
    ChooserList* modem = window->list(id::ModemRate);
    pickWithMouse(pc, "9600");

    pc->setFocus();
    pc->lineEdit()->selectAll();
    QTest::keyClicks(pc->lineEdit(), typed);
    switch (then) {
    case TypedThen::EnterInField:
        QTest::keyClick(pc->lineEdit(), Qt::Key_Return);
        break;
    case TypedThen::EnterOnList:
        QTest::keyClick(pc, Qt::Key_Return);
        break;
    case TypedThen::OtherControl:
        window->button(id::OpenPort)->setFocus();
        break;
    case TypedThen::ListOpened:
        pc->showPopup();
        QTRY_VERIFY(pc->view()->isVisible());
        QTest::keyClick(pc->view(), Qt::Key_Escape);
        QTRY_VERIFY(!pc->view()->isVisible());
        break;
    }
    // The typed text stays, the list still holds its 6 entries, and neither the modem list nor the
    // store has moved from the last pick.
    QCOMPARE(pc->text(), typed);
    QCOMPARE(pc->count(), 6);
    QCOMPARE(modem->text(), QString("9600"));
    QCOMPARE(stored("BaudRate"), QString("9600"));

    // Down continues from the last pick, 9600, whatever was typed: typing "2400" and pressing Down
    // gives 19200, not 4800.
    pc->setFocus();
    QTest::keyClick(pc, Qt::Key_Down);
    QCOMPARE(pc->text(), QString("19200"));
    QCOMPARE(modem->text(), QString("19200"));
    QCOMPARE(stored("BaudRate"), QString("19200"));
}

void TestWindow::activationCopiesOnlyOnce()
{
    ConfigHome home;
    StartedWindow window;
    // At start the modem list already shows 19200. Activating the window again after 4800 has been
    // typed must not copy that rate across.
    QCOMPARE(window->list(id::ModemRate)->text(), QString("19200"));
    window->list(id::PcRate)->lineEdit()->setText("4800");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window->widget().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.window.get()));
    QCOMPARE(window->list(id::ModemRate)->text(), QString("19200"));
}

void TestWindow::badSettingsStore_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<Spoilt>("spoilt");
    QTest::addColumn<QString>("port"); // shown at start
    QTest::addColumn<QString>("rate"); // in both rate lists at start
    QTest::addColumn<bool>("pickKept"); // the next start shows the picks made in this one

    const QByteArray megabyte(1 << 20, '7');
    // Random bytes give the defaults, and the picks do not last. The file is then checked to be
    // unchanged.
    QTest::newRow("random bytes") << randomBytes(64 * 1024) << Spoilt::Contents << "3" << "19200" << false;
    QTest::newRow("ComPort=abc") << QByteArray("[Settings]\nComPort=abc\n") << Spoilt::Contents << "abc" << "19200"
                                 << true;
    QTest::newRow("ComPort=-1") << QByteArray("[Settings]\nComPort=-1\n") << Spoilt::Contents << "-1" << "19200"
                                << true;
    QTest::newRow("ComPort=99999999999") << QByteArray("[Settings]\nComPort=99999999999\n") << Spoilt::Contents
                                         << "99999999999" << "19200" << true;
    QTest::newRow("ComPort of 1 MB of digits") << "[Settings]\nComPort=" + megabyte + "\n" << Spoilt::Contents
                                               << QString::fromLatin1(megabyte) << "19200" << true;
    QTest::newRow("BaudRate=xyz") << QByteArray("[Settings]\nBaudRate=xyz\n") << Spoilt::Contents << "3" << "xyz"
                                  << true;
    QTest::newRow("BaudRate=0") << QByteArray("[Settings]\nBaudRate=0\n") << Spoilt::Contents << "3" << "0" << true;
    // The ComPort value that is not plain text gives the default 3, while the BaudRate text is
    // shown as it stands.
    QTest::newRow("@Rect junk") << QByteArray("[Settings]\nComPort=@Rect(1 2 3 4)\nBaudRate=@Size(junk\n")
                                << Spoilt::Contents << "3" << "@Size(junk" << true;
    QTest::newRow("@Variant of an unknown type")
        << QByteArray("[Settings]\nComPort=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5Junk)\n") << Spoilt::Contents << "3"
        << "19200" << false;
    // Builds a single value nested 100000 levels deep. In the tool's own file it gives the
    // defaults and the file stays untouched. In the organisation's file it is not shown, and picks
    // are kept.
    QByteArray nested = "[Settings]\nComPort=@Variant(";
    for (int level = 0; level < 100000; ++level)
        nested += "\\0\\0\\0\\t\\0\\0\\0\\x1"; // a list holding the next level
    nested += "\\0\\0\\0\\x2\\0\\0\\0\\x1)\n";
    QTest::newRow("@Variant nested 100000 deep") << nested << Spoilt::Contents << "3" << "19200" << false;
    QTest::newRow("@Variant nested 100000 deep, organisation's file") << nested << Spoilt::OrganisationFile << "3"
                                                                      << "19200" << true;
    // Values in the organisation-wide file are not shown at start: the window shows the defaults,
    // yet later picks are kept.
    QTest::newRow("values in the organisation's file")
        << QByteArray("[Settings]\nComPort=\" 7\"\nBaudRate=2400\n") << Spoilt::OrganisationFile << "3" << "19200"
        << true;
    // A format error further down also discards the valid values above it, and the file is then
    // left alone.
    QTest::newRow("values before a format error")
        << QByteArray("[Settings]\nComPort=\" 7\"\nBaudRate=9600\n[Other\n") << Spoilt::Contents << "3" << "19200"
        << false;
    QTest::newRow("unreadable file") << QByteArray("[Settings]\nComPort=\" 12\"\nBaudRate=2400\n")
                                     << Spoilt::Unreadable << "3" << "19200" << false;
    QTest::newRow("settings folder is a regular file") << QByteArray() << Spoilt::SettingsFolderIsAFile << "3"
                                                       << "19200" << false;
    QTest::newRow("XDG_CONFIG_HOME is a regular file") << QByteArray() << Spoilt::ConfigHomeIsAFile << "3" << "19200"
                                                       << false;
}

void TestWindow::badSettingsStore()
{
    QFETCH(QByteArray, contents);
    QFETCH(Spoilt, spoilt);
    QFETCH(QString, port);
    QFETCH(QString, rate);
    QFETCH(bool, pickKept);
    ConfigHome home;
    // Each branch spoils the store in one way before any window exists, so the very first start
    // meets it.
    if (spoilt == Spoilt::SettingsFolderIsAFile) {
        // An empty regular file sits where the settings folder would go.
        QFile blocker(home.path() + "/Lumerack");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (spoilt == Spoilt::ConfigHomeIsAFile) {
        const QString file = home.path() + "/config";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Both the variable and QSettings::setPath are pointed at the regular file, because
        // QSettings may have taken its path from the environment earlier in the process.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(file));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, file);
    } else if (spoilt == Spoilt::OrganisationFile) {
        QFile f(home.path() + "/Lumerack.conf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(contents), contents.size());
    } else {
        // The folder is made first, because it does not yet exist under a fresh home.
        QVERIFY(QDir().mkpath(QFileInfo(home.settingsFile()).path()));
        QFile f(home.settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(contents), contents.size());
        f.close();
        if (spoilt == Spoilt::Unreadable) {
            // Empty permissions clear every read and write bit. Root ignores them, so under root
            // the case is skipped.
            QVERIFY(f.setPermissions({}));
            if (geteuid() == 0)
                QSKIP("root reads a file whatever its mode; run as an ordinary user");
        }
    }

    {
        StartedWindow window;
        QCOMPARE(window->list(id::PortList)->text(), port);
        QCOMPARE(window->list(id::PcRate)->text(), rate);
        QCOMPARE(window->list(id::ModemRate)->text(), rate);
        // Picks made in this scope must be written by the time the window goes, if the store can
        // take them.
        pickWithMouse(window->list(id::PortList), " 4");
        pickWithMouse(window->list(id::PcRate), "9600");
        QCOMPARE(window->list(id::PortList)->text(), QString(" 4"));
    }
    if (spoilt == Spoilt::Contents && !pickKept) {
        // Left alone, so the next start reads what this one read. A second
        // start in this process would not show it: QSettings keeps the file it
        // parsed and reports a format error to its first reader only.
        QFile f(home.settingsFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll() == contents, "a store left alone was written");
        return;
    }
    StartedWindow again;
    // The next start shows either this start's picks or, when the store could not keep them, the
    // same values the first start showed.
    QCOMPARE(again->list(id::PortList)->text(), pickKept ? QString(" 4") : port);
    QCOMPARE(again->list(id::PcRate)->text(), pickKept ? QString("9600") : rate);
}

void TestWindow::closePortNeverOpened()
{
    ConfigHome home;
    StartedWindow window;
    MessageBoxAnswerer boxes;
    QTest::mouseClick(window->button(id::ClosePort), Qt::LeftButton);
    // The short wait gives a queued box time to appear before the check that none did.
    QTest::qWait(50);
    QVERIFY(boxes.seen().isEmpty());
    QCOMPARE(visibleControls(*window), startSet());
    QCOMPARE(window->button(id::OpenPort)->text(), QString("Open port"));
}

void TestWindow::typedPortTexts_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<int>("simPort");    // a simulated modem behind this number, 0: none
    QTest::addColumn<QString>("message"); // empty: the port opens
    QTest::addColumn<int>("portNumber"); // what the control holds afterwards (1 as it starts)

    const QString invalid = "Invalid port number.";
    const QString unknown = "Unknown error.";
    // "Invalid port number." comes when the text gives a number with no device behind it; text
    // that is not a number counts as 0. "Unknown error." comes when the number falls outside 16
    // bits, and then the control keeps its starting 1, as with 40000 or 65536.
    QTest::newRow("no device behind the number") << " 999" << 0 << invalid << 999;
    QTest::newRow("text that starts with a letter") << "COM5" << 0 << invalid << 0;
    QTest::newRow("negative") << "-4" << 0 << invalid << -4;
    QTest::newRow("beyond 16 bits") << "40000" << 0 << unknown << 1;
    QTest::newRow("exponent beyond 16 bits") << "1E9" << 0 << unknown << 1;
    QTest::newRow("empty") << "" << 0 << invalid << 0;
    QTest::newRow("blanks") << "  " << 0 << invalid << 0;
    QTest::newRow("0") << "0" << 0 << invalid << 0;
    QTest::newRow("97, beyond the device tables") << "97" << 0 << invalid << 97;
    QTest::newRow("65536") << "65536" << 0 << unknown << 1;
    QTest::newRow("10,000 digits") << QString(10000, QLatin1Char('9')) << 0 << unknown << 1;
    QTest::newRow("Arabic-Indic five") << QString(QChar(0x0665)) << 0 << invalid << 0;
    QTest::newRow("full-width five") << QString(QChar(0xFF15)) << 0 << invalid << 0;
    // -32768.5 rounds to -32768, which is inside 16 bits, while 32767.5 rounds to 32768, just
    // outside. 4.5 rounds to the even 4.
    QTest::newRow("-32768.5 rounds into the range") << "-32768.5" << 0 << invalid << -32768;
    QTest::newRow("32767.5 rounds out of it") << "32767.5" << 0 << unknown << 1;
    QTest::newRow("5x reads as 5") << "5x" << 5 << QString() << 5;
    QTest::newRow("4.5 rounds to even") << "4.5" << 4 << QString() << 4;
    QTest::newRow("1e3 is 1000") << "1e3" << 1000 << QString() << 1000;
}

void TestWindow::typedPortTexts()
{
    QFETCH(QString, portText);
    QFETCH(int, simPort);
    QFETCH(QString, message);
    QFETCH(int, portNumber);
    ConfigHome home;
    std::unique_ptr<ModemSim> sim;
    // A simulated modem exists only for the rows that expect the port to open.
    if (simPort)
        sim = std::make_unique<ModemSim>(simPort);
    StartedWindow window;
    window->list(id::PortList)->lineEdit()->setText(portText);
    MessageBoxAnswerer boxes;
    QTest::mouseClick(window->button(id::OpenPort), Qt::LeftButton);
    // In both outcomes this is the number the control took from the text.
    QCOMPARE(window->port().portNumber(), portNumber);
    if (message.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(window->button(id::OpenPort)->text(), QString("Port is open"));
        // A successful open must leave a working link: a command sent now has to reach the
        // simulated modem.
        QVERIFY(window->link().sendCommand("SL@R?"));
        QVERIFY(sim->waitForBytes(7, 2000));
        return;
    }
    // Exactly one box appears, critical with only OK, and the window stays in the port-closed
    // state.
    QCOMPARE(boxes.seen().size(), 1);
    const SeenBox& box = boxes.seen().first();
    QCOMPARE(box.title, QString("Lumerack"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(visibleControls(*window), startSet());
    QCOMPARE(window->button(id::OpenPort)->text(), QString("Open port"));
}

void TestWindow::portLinks_data()
{
    QTest::addColumn<QString>("target"); // what com7 in the ports folder points at
    QTest::addColumn<QString>("message");
    QTest::newRow("/dev/null") << "/dev/null" << "Unknown error.";
    QTest::newRow("a regular file") << "file" << "Unknown error.";
    QTest::newRow("a folder") << "folder" << "Unknown error.";
    QTest::newRow("a FIFO") << "fifo" << "Unknown error.";
    QTest::newRow("a dangling path") << "gone" << "Invalid port number.";
}

void TestWindow::portLinks()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    ConfigHome home;
    QDir dir(home.path());
    // Each target is made except /dev/null, which already exists, and "gone", which is never
    // created, so its link dangles.
    if (target == "file") {
        QFile f(dir.filePath(target));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a terminal\n");
    } else if (target == "folder") {
        QVERIFY(dir.mkdir(target));
    } else if (target == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(target)).constData(), 0600), 0);
    }
    const QString linked = target.startsWith('/') ? target : dir.filePath(target);
    QVERIFY(QDir().mkpath(portmap::linkFolder()));
    // com7 in the link folder is what port number 7 opens in these cases.
    QVERIFY(QFile::link(linked, portmap::linkFolder() + "/com7"));

    StartedWindow window;
    window->list(id::PortList)->lineEdit()->setText("7");
    MessageBoxAnswerer boxes;
    QTest::mouseClick(window->button(id::OpenPort), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({message}));
    QCOMPARE(window->button(id::OpenPort)->text(), QString("Open port"));
    QCOMPARE(visibleControls(*window), startSet());
    // Nothing was left open: the next press says the same again.
    QTest::mouseClick(window->button(id::OpenPort), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({message, message}));
}

void TestWindow::closeBoxEndsTheRun()
{
    ConfigHome home;
    StartedWindow window;
    window->widget().close();
    // Closing the window ends the run exactly once.
    QCOMPARE(window.endRuns, 1);
}

void TestWindow::openAndCloseSwitchTheWindow()
{
    OpenedWindow o;
    QVERIFY(o.opened);
    WindowProbe& window = *o.window;
    QStringList openSet = startSet();
    // With the port open, the visible set is the start set plus the port-open controls.
    for (auto name : kPortOpenControls)
        openSet << fromAscii(name);
    openSet.sort();
    QCOMPARE(visibleControls(window), openSet);
    QCOMPARE(window.button(id::OpenPort)->text(), QString("Port is open"));
    QCOMPARE(window.pane()->text(), QString()); // empty at the first open
    QCOMPARE(window.list(id::ModemRate)->text(), QString("19200"));

    QTest::mouseClick(window.button(id::ClosePort), Qt::LeftButton);
    QCOMPARE(visibleControls(window), startSet());
    QCOMPARE(window.button(id::OpenPort)->text(), QString("Open port"));
    // A second close with nothing open shows nothing.
    MessageBoxAnswerer boxes;
    // Close port pressed again has nothing to close and must stay silent.
    QTest::mouseClick(window.button(id::ClosePort), Qt::LeftButton);
    QTest::qWait(30);
    QVERIFY(boxes.seen().isEmpty());
}

void TestWindow::openPressedTwice()
{
    OpenedWindow o;
    QVERIFY(o.opened);
    MessageBoxAnswerer boxes;
    QTest::mouseClick(o.window->button(id::OpenPort), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({"Port already open."}));
    QCOMPARE(o.window->button(id::OpenPort)->text(), QString("Port is open"));
    QVERIFY(o.window->pane()->isVisible());
    // Still the same open port.
    o.window->button(id::DisableTransmission)->click();
    QVERIFY(o.sim.waitForBytes(7, 1000));
    QCOMPARE(o.sim.received(), QByteArray("SL+++\r\n"));
}

void TestWindow::lineSettingsFollowTheRateList_data()
{
    QTest::addColumn<QString>("firstRate");
    QTest::addColumn<QString>("secondRate");
    QTest::addColumn<int>("firstBaud");
    QTest::addColumn<int>("secondBaud");
    // The baud follows the rate list at an open only when the text equals an entry. Otherwise the
    // last matched rate stays, or the standing 9600 if nothing has matched: "57600" opens at 9600,
    // then "4800" opens at 4800.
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
    StartedWindow window;
    window->list(id::PcRate)->lineEdit()->setText(firstRate);
    // After each open the simulated line must be 8 data bits, no parity and 1 stop bit.
    QVERIFY(openOn(*window, sim));
    QCOMPARE(sim.lineSettings().baud, firstBaud);
    QCOMPARE(sim.lineSettings().dataBits, 8);
    QCOMPARE(sim.lineSettings().parity, 'N');
    QCOMPARE(sim.lineSettings().stopBits, 1.0);
    QTest::mouseClick(window->button(id::ClosePort), Qt::LeftButton);
    window->list(id::PcRate)->lineEdit()->setText(secondRate);
    QVERIFY(openOn(*window, sim));
    QCOMPARE(sim.lineSettings().baud, secondBaud);
}

void TestWindow::closeBoxSendsNothing()
{
    OpenedWindow o;
    QVERIFY(o.opened);
    o.window->meter().timer().start(); // the meter running changes nothing here
    o.window->widget().close();
    QCOMPARE(o.window.endRuns, 1);
    // The wait gives any write queued by the close time to reach the simulated modem before it is
    // checked for silence.
    QTest::qWait(50);
    QCOMPARE(o.sim.received(), QByteArray());
}

void TestWindow::modemGoneWhileOpen()
{
    OpenedWindow o;
    QVERIFY(o.opened);
    WindowProbe& window = *o.window;
    clickMoreSettings(window); // the advanced buttons go with the rest
    window.meter().timer().start();
    // Text from the modem must appear in the pane before the unplug, so that it can be checked
    // afterwards.
    o.sim.send("-85 dB\r\n");
    QVERIFY(testwait::runUntil([&] { return !window.pane()->text().isEmpty(); }, 2000));
    const QString shown = window.pane()->text();

    // Unplugged: the window takes the port-closed state by itself, and quietly.
    {
        MessageBoxAnswerer boxes;
        o.sim.hangUp();
        QVERIFY(testwait::runUntil([&] { return window.button(id::OpenPort)->text() == "Open port"; }, 2000));
        QVERIFY(boxes.seen().isEmpty());
    }
    QCOMPARE(visibleControls(window), startSet());
    // The pane keeps what it showed when the port vanished.
    QCOMPARE(window.pane()->text(), shown);
    const double before = testwait::processCpuMs();
    testwait::runFor(1000);
    // A notifier spinning on the dead device would take the whole second.
    QVERIFY2(testwait::processCpuMs() - before < 250, "the vanished port keeps the processor busy");
    // The meter's timer goes on running after the port closes by itself.
    QVERIFY(window.meter().timer().isActive());

    // The number still names the vanished device.
    MessageBoxAnswerer boxes;
    QTest::mouseClick(window.button(id::OpenPort), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({"Invalid port number."}));
    QCOMPARE(visibleControls(window), startSet());

    // Plugged in again (a new terminal behind the same number): back to work.
    window.meter().timer().stop(); // its polls would mix with the frame below
    // A new simulated modem behind the old port number.
    ModemSim again(o.sim.port());
    QVERIFY(again.isValid());
    QVERIFY(openOn(window, again));
    // Reopening does not clear the pane either.
    QCOMPARE(window.pane()->text(), shown);
    window.button(id::DisableTransmission)->click();
    QVERIFY(again.waitForBytes(7, 1000));
    QCOMPARE(again.received(), QByteArray("SL+++\r\n"));
}

// Nothing is written and no button pressed after the unplug: the window
// learns of it from the device alone. A box would fail the test at once
// (there is no answerer; it would poll and blur the processor time).
void TestWindow::modemGoneWhileIdle()
{
    using namespace std::chrono;
    OpenedWindow o;
    QVERIFY(o.opened);
    WindowProbe& window = *o.window;
    QVERIFY(!window.meter().timer().isActive());
    // Lets the open settle, so its own work is not counted in the processor time below.
    testwait::runFor(20);

    const double before = testwait::processCpuMs();
    const auto start = steady_clock::now();
    o.sim.hangUp();
    QVERIFY(testwait::runUntil([&] { return window.button(id::OpenPort)->text() == "Open port"; }, 500));
    const auto closedAfter = steady_clock::now() - start;
    // Runs out the rest of the second from the hang-up. If closing took 30 ms, 970 ms more run, so
    // the 50 ms budget covers about one second.
    testwait::runFor(int(duration_cast<milliseconds>(seconds(1) - closedAfter).count()));
    const double used = testwait::processCpuMs() - before;
    qInfo("port-closed state after %.1f ms; processor time in the second after the hang-up: %.1f ms",
          duration<double, std::milli>(closedAfter).count(), used);
    QVERIFY2(used < 50, qPrintable(QStringLiteral("%1 ms").arg(used)));
    // After the unplug only the start set is visible.
    QCOMPARE(visibleControls(window), startSet());

    // A device behind the same number again: it opens at the first press.
    ModemSim again(o.sim.port());
    QVERIFY(again.isValid());
    // The reopen must succeed at the first press, without any box.
    QVERIFY(openOn(window, again));
    window.button(id::DisableTransmission)->click();
    QVERIFY(again.waitForBytes(7, 1000));
    QCOMPARE(again.received(), QByteArray("SL+++\r\n"));
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
