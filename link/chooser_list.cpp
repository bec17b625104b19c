#include "link/chooser_list.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

namespace {
bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

ChooserList::ChooserList(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text is used exactly as typed: never added as an entry, never
    // completed into another one.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Nor cut short: a remembered text is shown whole, whatever its length.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    lineEdit()->installEventFilter(this);
    // Leaving the field or pressing Enter with a typed text that equals an
    // entry would otherwise count as a pick of that entry.
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    QObject::disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    connect(this, &QComboBox::activated, this, &ChooserList::picked);
}

void ChooserList::setText(const QString& text)
{
    const QSignalBlocker quiet(this);
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    setEditText(text);
}

bool ChooserList::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the edit field would otherwise count as a pick of the typed text.
    if (watched == lineEdit() && isEnter(event))
        return true;
    return QComboBox::eventFilter(watched, event);
}

void ChooserList::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
