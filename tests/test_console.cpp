// The console's buttons as the modem sees them: the exact bytes on the line,
// the pauses between them, the questions and the reconnects.

#include "app/control_table.h"
#include "console/command_table.h"
#include "link/chooser_list.h"
#include "link/response_pane.h"
#include "sim/modem_sim.h"
#include "support/event_wait.h"
#include "support/window_fixture.h"
#include "support/line_record.h"
#include "support/message_box_answerer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <optional>
#include <string_view>

using namespace std::chrono;

namespace {

using OpenConsole = OpenedWindow;

// Matched exactly against the first box's text, and used by the boxSeen handlers below to act once
// the question is up.
const QString kFactoryQuestion =
    "ALL SETTINGS ARE RESTORED TO FACTORY DEFAULTS AND MODEM NEEDS TO BE POWER CYCLED!!! Are you sure?";
// The closing notice after both frames went out; the No path shows another text.
const QString kFactoryDone =
    "Factory defaults restored. Power cycle the modem and connect again. Baudrate is 9600.";

} // namespace

// Each test builds its own OpenConsole, so every row starts with a fresh settings folder,
// simulator and window, with the port already open.
class TestConsole : public QObject {
    Q_OBJECT
private slots:
    void fixedCommandButtons_data();
    void fixedCommandButtons();
    void fieldCommandButtons_data();
    void fieldCommandButtons();
    void compatibilityHelp();
    void moreSettingsAcrossAReopen();
    void getSerialParams();
    void getSerialParamsWhenTheReopenFails();
    void setSerialParams_data();
    void setSerialParams();
    void saveSettings_data();
    void saveSettings();
    void factoryDefaults_data();
    void factoryDefaults();
    void factoryDefaultsWhenThePortClosesDuringTheWait();
    void factoryDefaultsWhenTheModemGoesAwayBetweenTheFrames();
};

void TestConsole::fixedCommandButtons_data()
{
    // QtTest runs each _data slot first; every row it adds becomes one run of the matching test.
    QTest::addColumn<std::string_view>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("line");
    // Each row pairs a button's role id with the caption it must show and the exact frame, CR LF
    // included, that a press writes.
    const struct {
        std::string_view button;
        const char *caption, *line;
    } rows[] = {
        {id::DisableTransmission, "Disable transmission", "SL+++\r\n"},
        {id::EnableTransmission, "Enable transmission", "SL++O\r\n"},
        {id::GetRxFrequency, "Get Rx freq", "SL&FR?\r\n"},
        {id::GetTxFrequency, "Get Tx freq", "SL&FT?\r\n"},
        {id::GetReferenceFrequency, "Get Ref freq", "SL&C?\r\n"},
        {id::GetChannelSpacing, "Get CH spacing", "SL&W?\r\n"},
        {id::SetChannelSpacing12_5, "Set CH spacing 12.5", "SL&W=1250\r\n"},
        {id::SetChannelSpacing20, "Set CH spacing 20", "SL&W=2000\r\n"},
        {id::SetChannelSpacing25, "Set CH spacing 25", "SL&W=2500\r\n"},
        {id::GetFecStatus, "Get FEC status", "SL%F?\r\n"},
        {id::SetFecOn, "Set FEC ON", "SL%F=1\r\n"},
        {id::SetFecOff, "Set FEC OFF", "SL%F=0\r\n"},
        {id::GetRepeaterMode, "Get repeater mode", "SL@M?\r\n"},
        {id::SetRepeaterOff, "Set repeater OFF", "SL@M=O\r\n"},
        {id::SetRepeaterOn, "Set repeater ON", "SL@M=R\r\n"},
        {id::GetModemType, "Get modem type", "SL%D?\r\n"},
        {id::GetSerialNumber, "Get serial number", "SL%S?\r\n"},
        {id::GetFirmwareRevision, "Get fw revision", "SL%V?\r\n"},
        {id::GetRssiLevel, "Get RSSI level", "SL@R?\r\n"},
        {id::GetNoiseLevel, "Get noise level", "SL@F?\r\n"},
        {id::GetOutputPower, "Get output power", "SL@P?\r\n"},
        {id::GetCompatibilityMode, "Get compatib. mode", "SL@S?\r\n"},
    };
    // Rows are named after the caption, so a failure names the button.
    for (const auto& r : rows)
        QTest::newRow(r.caption) << r.button << r.caption << QByteArray(r.line);
}

void TestConsole::fixedCommandButtons()
{
    QFETCH(std::string_view, button);
    QFETCH(QString, caption);
    QFETCH(QByteArray, line);
    OpenConsole c;
    QVERIFY(c.opened);
    // The button has to be visible as well as captioned, so More settings is ticked first.
    clickMoreSettings(*c.window);
    QPushButton* b = c.window->button(button);
    QCOMPARE(b->text(), caption);
    QVERIFY(b->isVisible());

    // The reply is keyed on the frame without its CR LF, e.g. SL&FR? for SL&FR? followed by CR LF.
    c.sim.answer(line.chopped(2), "REPLY\r\n");
    // Filled beforehand so the check below can see the pane being emptied.
    c.window->pane()->setText("earlier reply\r\n");
    QTest::mouseClick(b, Qt::LeftButton);
    // The pane is empty when the frame goes out; only the answer follows.
    QCOMPARE(c.window->pane()->text(), QString());
    // Waits for exactly the frame's length, e.g. 7 bytes for SL+++ with its CR LF.
    QCOMPARE(lineAfter(c.sim, line.size()), line);
    // The reply comes in later, so this retries; the pane shows it followed by one more CR LF.
    QTRY_COMPARE(c.window->pane()->text(), QString("REPLY\r\n\r\n"));

    // Every press writes its frame again.
    QTest::mouseClick(b, Qt::LeftButton);
    // The simulator still holds the first frame, so two presses give the frame twice over, twice
    // as many bytes.
    QCOMPARE(lineAfter(c.sim, 2 * line.size()), line + line);
}

void TestConsole::fieldCommandButtons_data()
{
    QTest::addColumn<std::string_view>("button");
    QTest::addColumn<std::string_view>("field");
    QTest::addColumn<QString>("typed"); // a null text leaves the field as it starts
    QTest::addColumn<QByteArray>("line");
    // Null and empty differ here. Null keeps the start text, e.g. 430.32500 or 1000, while an
    // empty text sends nothing after the equals sign.
    QTest::newRow("Rx frequency as it starts")
        << id::SetRxFrequency << id::RxFrequencyField << QString() << QByteArray("SL&FR=430.32500\r\n");
    QTest::newRow("Tx frequency")
        << id::SetTxFrequency << id::TxFrequencyField << "431.5" << QByteArray("SL&FT=431.5\r\n");
    // Blanks, commas and units go out exactly as typed.
    QTest::newRow("Ref frequency with blanks and a comma") << id::SetReferenceFrequency
        << id::ReferenceFrequencyField << " 430,5 MHz " << QByteArray("SL&C= 430,5 MHz \r\n");
    QTest::newRow("output power as it starts")
        << id::SetOutputPower << id::OutputPowerField << QString() << QByteArray("SL@P=1000\r\n");
    QTest::newRow("empty output power")
        << id::SetOutputPower << id::OutputPowerField << "" << QByteArray("SL@P=\r\n");
    QTest::newRow("compatibility mode outside the help")
        << id::SetCompatibilityMode << id::CompatibilityModeField << "7" << QByteArray("SL@S=7\r\n");
    // A character outside Latin-1 goes out as '?', while a Latin-1 letter goes out as its single
    // byte.
    QTest::newRow("character outside Latin-1") << id::SetOutputPower << id::OutputPowerField
                                               << QString::fromUtf8("1\u20AC0") << QByteArray("SL@P=1?0\r\n");
    QTest::newRow("Latin-1 letter") << id::SetCompatibilityMode << id::CompatibilityModeField
                                    << QString::fromUtf8("\u00E9") << QByteArray("SL@S=\xE9\r\n");
}

void TestConsole::fieldCommandButtons()
{
    QFETCH(std::string_view, button);
    QFETCH(std::string_view, field);
    QFETCH(QString, typed);
    QFETCH(QByteArray, line);
    OpenConsole c;
    QVERIFY(c.opened);
    clickMoreSettings(*c.window);
    QLineEdit* f = c.window->field(field);
    // Replaces the whole text by editing: select all, then delete, then insert.
    if (!typed.isNull()) {
        f->selectAll();
        f->del();
        f->insert(typed);
    }
    QTest::keyClick(f, Qt::Key_Return); // Enter in a field sends nothing
    // Filled after Enter and before the click, so an empty pane below comes from the click.
    c.window->pane()->setText("old");
    QTest::mouseClick(c.window->button(button), Qt::LeftButton);
    QCOMPARE(c.window->pane()->text(), QString());
    QCOMPARE(lineAfter(c.sim, line.size()), line);
    // The field keeps what was typed; for a null row the check holds trivially.
    QCOMPARE(f->text(), typed.isNull() ? f->text() : typed);
}

void TestConsole::compatibilityHelp()
{
    OpenConsole c;
    QVERIFY(c.opened);
    clickMoreSettings(*c.window);
    c.window->pane()->setText("kept");
    // Created before the click so it can answer the box the handler shows; by default it answers
    // Ok.
    MessageBoxAnswerer boxes;
    QTest::mouseClick(c.window->button(id::CompatibilityHelp), Qt::LeftButton);
    QCOMPARE(boxes.seen().size(), 1);
    const SeenBox& box = boxes.seen().first();
    QCOMPARE(box.title, QString("Lumerack"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.text, QString("0 = Native mode\r\n1 = PacCrest 4FSK\r\n2 = PacCrest GMSK\r\n"
                               "3 = TrimTalk GMSK, Rx fits PacCrest modems\r\n"
                               "4 = TrimTalk GMSK, Rx fits Trimble modems\r\n5 = PacCrest-FST"));
    QCOMPARE(box.text.size(), 158);
    // The help box leaves the pane alone and sends nothing.
    QCOMPARE(c.window->pane()->text(), QString("kept"));
    // With 0 bytes to wait for, this still lets the line settle for 60 ms and returns whatever
    // came, which must be nothing.
    QCOMPARE(lineAfter(c.sim, 0), QByteArray());
}

void TestConsole::moreSettingsAcrossAReopen()
{
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    // Counts the advanced controls now on screen; each visible one adds 1.
    auto advancedShown = [&] {
        int shown = 0;
        for (auto name : commands::kAdvancedControls)
            shown += window.control(name)->isVisible();
        return shown;
    };
    window.pane()->setText("kept");
    clickMoreSettings(window);
    QVERIFY(window.moreSettings()->isChecked());
    // 15 show when the box is ticked, and the signal label is hidden while they show.
    QCOMPARE(advancedShown(), 15);
    QVERIFY(!window.label(id::SignalLabel)->isVisible());
    QCOMPARE(window.pane()->text(), QString("kept"));

    // Closing the port hides the advanced controls and the More settings box itself.
    QTest::mouseClick(window.button(id::ClosePort), Qt::LeftButton);
    QCOMPARE(advancedShown(), 0);
    QVERIFY(!window.moreSettings()->isVisible());
    QVERIFY(openOn(window, c.sim));
    QVERIFY(window.moreSettings()->isChecked()); // the tick survives, the buttons do not
    QCOMPARE(advancedShown(), 0);

    // After a reopen the box is still ticked but shows nothing, so one click unticks it and a
    // second brings all 15 back.
    clickMoreSettings(window);
    QVERIFY(!window.moreSettings()->isChecked());
    QCOMPARE(advancedShown(), 0);
    clickMoreSettings(window);
    QCOMPARE(advancedShown(), 15);
    // None of these clicks writes to the line.
    QCOMPARE(lineAfter(c.sim, 0), QByteArray());
}

void TestConsole::getSerialParams()
{
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    clickMoreSettings(window);
    // The modem's reply to the query, which shows in the pane once the handler is done.
    c.sim.answer("SL%B?", "19200,8,N,1\r\n");
    // Chosen while the port is open: takes effect with the reconnect.
    window.list(id::PcRate)->lineEdit()->setText("9600");
    window.pane()->setText("old");

    // Polls the Open port caption every 5 ms while the click is still being handled and keeps each
    // change once, so the close and reopen inside the handler show up in order.
    QStringList captions;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString now = window.button(id::OpenPort)->text();
        if (captions.isEmpty() || captions.last() != now)
            captions << now;
    });
    watch.start(5);
    testwait::InNextPause early([&] { c.sim.send("EARLY"); }); // before the close
    // Taken before the click so the wait inside the handler can be measured against the first
    // frame.
    const auto pressed = steady_clock::now();
    QTest::mouseClick(window.button(id::GetSerialParams), Qt::LeftButton);
    watch.stop();
    // The last caption is added in case the 5 ms polling missed the final change.
    if (captions.last() != window.button(id::OpenPort)->text())
        captions << window.button(id::OpenPort)->text();

    // One 7-byte query goes out, despite the close and reopen around it.
    QCOMPARE(lineAfter(c.sim, 7), QByteArray("SL%B?\r\n"));
    // The first frame starts at least 380 ms after the press.
    QVERIFY(msBetween(pressed, c.sim.frames().first().first) >= 380);
    QCOMPARE(captions, QStringList({"Port is open", "Open port", "Port is open"}));
    // The simulator sees the reopened line at the PC rate chosen before the click.
    QCOMPARE(c.sim.lineSettings().baud, 9600);
    // Text that came before the close stays in the pane, ahead of the reply and a closing CR LF.
    QTRY_COMPARE(window.pane()->text(), QString("EARLY\r\n19200,8,N,1\r\n\r\n"));
    // The reopen shows the port-open set only: the ticked box keeps its tick.
    QVERIFY(window.moreSettings()->isChecked());
    QVERIFY(!window.button(id::FactoryDefaults)->isVisible());
}

void TestConsole::getSerialParamsWhenTheReopenFails()
{
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    // Port 999 makes the reopen fail inside the handler.
    window.list(id::PortList)->setText(" 999");
    MessageBoxAnswerer boxes;
    QTest::mouseClick(window.button(id::GetSerialParams), Qt::LeftButton);
    // The failure shows exactly one box, and the window ends with the port closed and the pane
    // hidden.
    QCOMPARE(boxes.texts(), QStringList({"Invalid port number."}));
    QCOMPARE(window.button(id::OpenPort)->text(), QString("Open port"));
    QVERIFY(!window.pane()->isVisible());
    QCOMPARE(lineAfter(c.sim, 0), QByteArray()); // the query after it went nowhere
}

void TestConsole::setSerialParams_data()
{
    QTest::addColumn<QString>("modemRatePick");
    QTest::addColumn<QString>("modemRateTyped");
    QTest::addColumn<QString>("format"); // null: as it starts
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("reopenedAt");
    // Null columns leave the control as it starts. The reopened rate comes only from a pick in the
    // modem-rate list, so typing 4800 changes the frame while the port reopens at 19200.
    QTest::newRow("as at a first start") << QString() << QString() << QString()
                                         << QByteArray("SL%B=19200,8,N,1\r\n") << 19200;
    QTest::newRow("rate picked in the modem-rate list")
        << "9600" << QString() << QString() << QByteArray("SL%B=9600,8,N,1\r\n") << 9600;
    QTest::newRow("rate typed in the modem-rate list")
        << QString() << "4800" << QString() << QByteArray("SL%B=4800,8,N,1\r\n") << 19200;
    // An emptied format leaves the rate alone in the frame; another format is appended as typed.
    QTest::newRow("format emptied") << QString() << QString() << "" << QByteArray("SL%B=19200\r\n") << 19200;
    QTest::newRow("another format") << QString() << QString() << ",7,E,1"
                                    << QByteArray("SL%B=19200,7,E,1\r\n") << 19200;
}

void TestConsole::setSerialParams()
{
    QFETCH(QString, modemRatePick);
    QFETCH(QString, modemRateTyped);
    QFETCH(QString, format);
    QFETCH(QByteArray, line);
    QFETCH(int, reopenedAt);
    OpenConsole c;
    QVERIFY(c.opened);
    WindowProbe& window = *c.window;
    // A pick goes through the list's popup with the mouse; a typed rate is set straight into its
    // edit field.
    if (!modemRatePick.isNull())
        pickWithMouse(window.list(id::ModemRate), modemRatePick);
    if (!modemRateTyped.isNull())
        window.list(id::ModemRate)->lineEdit()->setText(modemRateTyped);
    if (!format.isNull())
        window.field(id::SerialFormat)->setText(format);
    c.sim.answer(line.chopped(2), "OK\r\n");

    const auto pressed = steady_clock::now();
    QTest::mouseClick(window.button(id::SetSerialParams), Qt::LeftButton);
    const auto returned = steady_clock::now();
    QCOMPARE(lineAfter(c.sim, line.size()), line);
    // The click only returns once the handler's wait of at least 380 ms is over.
    QVERIFY(msBetween(pressed, returned) >= 380);
    QCOMPARE(window.button(id::OpenPort)->text(), QString("Port is open"));
    const ModemSim::LineSettings seen = c.sim.lineSettings();
    QCOMPARE(seen.baud, reopenedAt);
    // Data bits and parity stay 8 and N, whatever format the frame carried.
    QCOMPARE(seen.dataBits, 8);
    QCOMPARE(seen.parity, 'N');
    // The answer that came before the close is still shown after the reopen.
    QTRY_COMPARE(window.pane()->text(), QString("OK\r\n\r\n"));
    // The remembered PC rate is only ever what was picked in its own list.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Lumerack", "Lumerack");
    // Read from the private folder that ConfigHome pointed QSettings at; no PC rate was picked, so
    // none was stored.
    QVERIFY(!s.contains("Settings/BaudRate"));
}

void TestConsole::saveSettings_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    // NoButton makes the answerer press Enter, which must land on the default Yes.
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("Enter answers Yes") << int(QMessageBox::NoButton) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
}

void TestConsole::saveSettings()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    OpenConsole c;
    QVERIFY(c.opened);
    c.window->pane()->setText("old");
    // The row's answer goes to the question; any later box, such as the NOT saved notice, gets Ok.
    MessageBoxAnswerer boxes({QMessageBox::StandardButton(answer), QMessageBox::Ok});
    const auto pressed = steady_clock::now();
    QTest::mouseClick(c.window->button(id::SaveSettings), Qt::LeftButton);
    const auto returned = steady_clock::now();

    QCOMPARE(boxes.seen().first().text, QString("All changed settings will be saved. Are you sure?"));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::NoIcon);
    // Yes is the default button, which the Enter row relies on.
    QCOMPARE(boxes.seen().first().defaultButton, QMessageBox::Yes);
    QCOMPARE(boxes.seen().first().title, QString("Lumerack"));
    if (saved) {
        // A Yes shows no second box and sends the 7-byte save frame.
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(lineAfter(c.sim, 7), QByteArray("SL**>\r\n"));
        QCOMPARE(c.window->pane()->text(), QString());
        // The click returns at least 150 ms after the frame ends.
        QVERIFY(msBetween(c.sim.frames().first().last, returned) >= 150);
    } else {
        // A No shows a second box, sends nothing, keeps the pane and returns within a second.
        QCOMPARE(boxes.texts(), QStringList({boxes.seen().first().text, "Settings NOT saved."}));
        QCOMPARE(boxes.seen().last().icon, QMessageBox::Information);
        QCOMPARE(lineAfter(c.sim, 0), QByteArray());
        QCOMPARE(c.window->pane()->text(), QString("old"));
        QVERIFY(msBetween(pressed, returned) < 1000);
    }
}

void TestConsole::factoryDefaults_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("Enter answers Yes") << int(QMessageBox::NoButton) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
}

void TestConsole::factoryDefaults()
{
    QFETCH(int, answer);
    QFETCH(bool, restored);
    OpenConsole c;
    QVERIFY(c.opened);
    clickMoreSettings(*c.window);
    // Replies for both frames, so the pane has something to append.
    c.sim.answer("SL*R>", "OK\r\n");
    c.sim.answer("SL**>", "OK\r\n");
    c.window->pane()->setText("before\r\n");
    // Enter, Yes or No to the question, then Ok to the closing notice.
    MessageBoxAnswerer boxes({QMessageBox::StandardButton(answer), QMessageBox::Ok});
    QTest::mouseClick(c.window->button(id::FactoryDefaults), Qt::LeftButton);

    // Either path shows two boxes: the question, then an Information notice.
    QCOMPARE(boxes.seen().size(), 2);
    QCOMPARE(boxes.seen().first().text, kFactoryQuestion);
    QCOMPARE(boxes.seen().first().defaultButton, QMessageBox::Yes);
    QCOMPARE(boxes.seen().last().icon, QMessageBox::Information);
    if (restored) {
        QCOMPARE(boxes.seen().last().text, kFactoryDone);
        // The two 7-byte frames in order, 14 bytes in all.
        QCOMPARE(lineAfter(c.sim, 14), QByteArray("SL*R>\r\nSL**>\r\n"));
        const auto frames = c.sim.frames();
        // Measured from the end of the first frame to the start of the second.
        const qint64 spacing = msBetween(frames[0].last, frames[1].first);
        // The pause is 200 ms; the ceiling only catches one of another order.
        QVERIFY2(spacing >= 180 && spacing < 1000, qPrintable(QString::number(spacing)));
        // The closing notice follows the second frame by at least 180 ms.
        QVERIFY(msBetween(frames[1].last, boxes.seen().last().at) >= 180);
        // Never emptied: the answers come behind what the pane held.
        QVERIFY(c.window->pane()->text().startsWith("before\r\nOK\r\n"));
    } else {
        QCOMPARE(boxes.seen().last().text, QString("Factory defaults NOT restored."));
        // On No nothing is sent and the pane keeps its text.
        QCOMPARE(lineAfter(c.sim, 0), QByteArray());
        QCOMPARE(c.window->pane()->text(), QString("before\r\n"));
    }
}

void TestConsole::factoryDefaultsWhenThePortClosesDuringTheWait()
{
    OpenConsole c;
    QVERIFY(c.opened);
    clickMoreSettings(*c.window);
    MessageBoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Ok});
    // Closed in the pause after the first frame, however long the box stayed.
    std::optional<testwait::InNextPause> closeInThePause;
    // boxSeen is emitted before the question is answered. So the close is armed before Yes is
    // clicked, and it fires in the first pause after that.
    QObject::connect(&boxes, &MessageBoxAnswerer::boxSeen, [&](const QString& text) {
        if (text == kFactoryQuestion)
            closeInThePause.emplace([&] { c.window->button(id::ClosePort)->click(); });
    });
    QTest::mouseClick(c.window->button(id::FactoryDefaults), Qt::LeftButton);
    // Only the first frame reaches the line.
    QCOMPARE(lineAfter(c.sim, 7), QByteArray("SL*R>\r\n"));
    // The close turns the run into the NOT restored notice, with no power-cycle message.
    QCOMPARE(boxes.texts(), QStringList({kFactoryQuestion, "Factory defaults NOT restored."}));
}

// An adapter pulled out after the first frame: the second never reaches the
// modem, so the technician must not be told to power cycle a reset modem.
void TestConsole::factoryDefaultsWhenTheModemGoesAwayBetweenTheFrames()
{
    OpenConsole c;
    QVERIFY(c.opened);
    clickMoreSettings(*c.window);
    MessageBoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Ok});
    QTimer unplug;
    // Polls every 1 ms from the moment the question is up, and hangs up the simulator as soon as
    // it has recorded any frame.
    QObject::connect(&unplug, &QTimer::timeout, [&] {
        if (c.sim.frames().isEmpty())
            return;
        unplug.stop();
        c.sim.hangUp();
    });
    QObject::connect(&boxes, &MessageBoxAnswerer::boxSeen, [&](const QString& text) {
        if (text == kFactoryQuestion)
            unplug.start(1);
    });
    QTest::mouseClick(c.window->button(id::FactoryDefaults), Qt::LeftButton);
    // Read straight after the click returns, without waiting for the line to settle.
    QCOMPARE(c.sim.received(), QByteArray("SL*R>\r\n"));
    QCOMPARE(boxes.texts(), QStringList({kFactoryQuestion, "Factory defaults NOT restored."}));
    // The window is left with the port closed.
    QCOMPARE(c.window->button(id::OpenPort)->text(), QString("Open port"));
}

// Creates the application and runs every private slot, each with its _data rows.
QTEST_MAIN(TestConsole)
#include "test_console.moc"
