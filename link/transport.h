#pragma once
// Command frames out to the modem, received text into the response pane.

#include <QString>

class Form1;

class Transport {
public:
    explicit Transport(Form1& form);

    // Writes the command text, CR and LF in one write. Returns whether the
    // frame went to an open port; a frame for a closed port is dropped and the
    // caller goes on as if it had been written.
    bool SendCommand(const QString& command);

    void MSComm1_OnComm(); // the receive handler
    void Text2_Change();   // the pane's change rule
    void Text2_DblClick(); // a double-click empties the pane

private:
    Form1& form_;
};
