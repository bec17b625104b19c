#include "link/chooser_list.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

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
    connect(this, &QComboBox::activated, this, [this] {
        if (!leaving_)
            emit picked();
    });
}

void ChooserList::setText(const QString& text)
{
    showQuietly(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive), text);
}

void ChooserList::showQuietly(int index, const QString& text)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    setEditText(text);
}

void ChooserList::focusOutEvent(QFocusEvent* event)
{
    // As the field loses the focus (also to the opened list), QComboBox may
    // take a typed text that equals an entry for that entry: select it and
    // report it activated. A typed text is no pick, and the arrow keys go on
    // from the entry shown last by a pick or by the program, so that is undone.
    const int index = currentIndex();
    const QString text = currentText();
    {
        const QScopedValueRollback<bool> leaving(leaving_, true);
        QComboBox::focusOutEvent(event);
    }
    if (currentIndex() != index || currentText() != text)
        showQuietly(index, text);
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
