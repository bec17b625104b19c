#pragma once
// A fresh window over a private settings folder, as a technician would start it.

#include "app/main_window.h"
#include "sim/modem_sim.h"
#include "support/message_box_answerer.h"
#include "support/temp_config_home.h"
#include "support/window_probe.h"

#include <memory>

// A private settings folder that also knows where the settings file is.
// QSettings fixes its folders once per process, so they are pointed here too.
class ConfigHome : public TempConfigHome {
public:
    ConfigHome();
    QString settingsFile() const;
};

// Starts the window the way the program does; endRuns counts how often the
// run was ended instead of ending the test process. A box that comes up while
// no MessageBoxAnswerer is there fails the test at once with its text.
struct StartedWindow {
    StartedWindow();
    ~StartedWindow();
    WindowProbe& operator*() { return probe; }
    WindowProbe* operator->() { return &probe; }

    UnexpectedBoxGuard unexpectedBoxes;
    int endRuns = 0;
    std::unique_ptr<MainWindow> window;
    WindowProbe probe;
};

// Opens the port on the simulator as the technician would: its number in the
// COM port list, then "Open port". True when the window shows the port open.
bool openOn(WindowProbe& window, const ModemSim& sim);

// Ticks "More settings..." the way a click does.
void clickMoreSettings(WindowProbe& window);

class ChooserList;

// Picks an entry with the mouse in the opened list.
void pickWithMouse(ChooserList* list, const QString& entry);

// A window whose port is open on a simulated modem, with the line recorded
// from here on.
struct OpenedWindow {
    OpenedWindow();
    ConfigHome home;
    ModemSim sim{101};
    StartedWindow window;
    bool opened = false;
};
