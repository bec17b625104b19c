#pragma once
// Every box of the tool is modal and carries the application's title only.

#include <QString>

class QWidget;

namespace boxes {

inline constexpr const char* kTitle = "Lumerack";

void critical(QWidget* parent, const QString& text);
void information(QWidget* parent, const QString& text);
// Yes is the default button, so Enter answers Yes; any other answer is No.
bool askYesNo(QWidget* parent, const QString& text);

} // namespace boxes
