#pragma once
// The COM port list, the PC-rate list and the modem-rate list: their entries,
// the remembered port and PC rate, and the mirroring of the two rate lists.

class Form1;

class Choosers {
public:
    explicit Choosers(Form1& form);

    void fillComPortList();   // " 1" to " 1000"
    void restoreRemembered(); // port, then PC rate
    void copyOnActivation();  // PC rate into the modem-rate list

    void Combo2_Click(); // a port is picked
    void Combo1_Click(); // a PC rate is picked
    void Combo3_Click(); // a modem rate is picked

private:
    Form1& form_;
};
