#pragma once
// Every box of the tool is modal and carries the application's name as its
// title, nothing of its own.

#include <QString>

class QWidget;

namespace boxes {

void critical(QWidget* parent, const QString& text);
void information(QWidget* parent, const QString& text);
// Yes is the default button, so Enter answers Yes; any other answer is No.
bool askYesNo(QWidget* parent, const QString& text);

} // namespace boxes
