/*
 * Names the application, as both organization and application, and sets a window icon only in a
 * GUI application.
 */
#include "app/identity.h"

#include <QGuiApplication>
#include <QIcon>

namespace identity {

void apply()
{
    QCoreApplication::setOrganizationName(QLatin1String(kName));
    QCoreApplication::setApplicationName(QLatin1String(kName));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(QIcon(QLatin1String(kIcon)));
}

} // namespace identity
