#include "support/temp_config_home.h"

#include "app/identity.h"

#include <QFile>
#include <QtGlobal>

TempConfigHome::TempConfigHome()
{
    hadPrevious_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    previous_ = qgetenv("XDG_CONFIG_HOME");
    if (dir_.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    // Settings and port links go under the tool's own name, as in a real run.
    identity::apply();
}

TempConfigHome::~TempConfigHome()
{
    if (hadPrevious_)
        qputenv("XDG_CONFIG_HOME", previous_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}
