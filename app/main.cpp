#include "app/form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumerack"));
    QApplication::setOrganizationName(QStringLiteral("Lumerack"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/lumerack.ico")));

    Form1 form;
    form.show();
    return app.exec();
}
