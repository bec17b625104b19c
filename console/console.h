#pragma once
// The console: the modem's command set behind the window's buttons.

#include <QString>
#include <string_view>

class Form1;

class Console {
public:
    explicit Console(Form1& form);

    void sendFixed(std::string_view command);                       // the 22 one-command buttons
    void sendFromField(std::string_view field, std::string_view prefix); // the five set buttons
    void showCompatibilityHelp();                                   // "?"
    void Check1_Click();                                            // "More settings..."
    void GetSerialParams();                                         // Command2
    void SetSerialParams();                                         // Command21
    void SaveSettings();                                            // Command11
    void SetFactoryDefaults();                                      // Command35
    void CloseSoftware();                                           // Command33

private:
    void emptyPane();
    Form1& form_;
};
