/*
 * Creates the application, applies its identity, then shows the window and runs the loop.
 */
#include "app/identity.h"
#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    identity::apply();

    MainWindow window;
    window.endOnTerminationSignals();
    window.show();
    return app.exec();
}
