#pragma once
// The console: the modem's command set behind the window's buttons, the
// advanced-buttons toggle, the confirmed store and reset, the reconnects
// around the modem's serial parameters and "Close software".

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <string_view>

class ChooserList;
class ModemLink;
class PortSwitch;
class QCheckBox;
class QLineEdit;
class QWidget;
class ResponsePane;
class SerialPortControl;

class Console : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ModemLink& link;
        PortSwitch& ports;
        SerialPortControl& port;   // "Close software" opens and closes it itself
        ResponsePane& pane;
        QCheckBox& moreSettings;
        ChooserList& modemRate;
        QLineEdit& serialFormat;   // ",8,N,1" and the like, after the modem rate
        QList<QWidget*> advancedShown;  // kAdvancedControls
        QList<QWidget*> advancedHidden; // kAdvancedControls and the signal bar's label
        QWidget* boxParent;
        std::function<void()> endRun;
    };

    explicit Console(Parts parts, QObject* parent = nullptr);

    void sendFixed(std::string_view command);                          // the one-command buttons
    void sendFromField(std::string_view prefix, const QLineEdit& field); // the five set buttons
    void showCompatibilityHelp();
    void toggleAdvanced();
    void getSerialParams();
    void setSerialParams();
    void saveSettings();
    void setFactoryDefaults();
    void closeSoftware();

private:
    void emptyPane();

    Parts parts_;
};
