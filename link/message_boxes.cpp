/*
 * Builds every message box the same way: application-modal, titled with the application's name,
 * and showing its text as plain text so it is never read as markup. The three public helpers
 * differ only in icon, buttons and default button.
 */
#include "link/message_boxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace boxes {

namespace {
int show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QCoreApplication::applicationName(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    // exec blocks until the box is closed and returns the standard button that was pressed.
    return box.exec();
}
} // namespace

void critical(QWidget* parent, const QString& text)
{
    show(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void information(QWidget* parent, const QString& text)
{
    show(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& text)
{
    return show(parent, QMessageBox::NoIcon, text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes) == QMessageBox::Yes;
}

} // namespace boxes
