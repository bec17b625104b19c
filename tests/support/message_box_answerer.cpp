#include "support/message_box_answerer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

MessageBoxAnswerer::MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers, QObject* parent)
    : QObject(parent), answers_(std::move(answers))
{
    timerId_ = startTimer(5);
}

MessageBoxAnswerer::~MessageBoxAnswerer() { killTimer(timerId_); }

QStringList MessageBoxAnswerer::texts() const
{
    QStringList out;
    for (const SeenBox& b : seen_)
        out << b.text;
    return out;
}

void MessageBoxAnswerer::look()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("answered").toBool())
        return;
    box->setProperty("answered", true);
    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.at = std::chrono::steady_clock::now();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    if (QPushButton* d = box->defaultButton())
        seen.defaultButton = box->standardButton(d);
    seen_ << seen;
    emit boxSeen(seen.text);

    const int index = qMin(int(seen_.size()) - 1, int(answers_.size()) - 1);
    const QMessageBox::StandardButton answer = index >= 0 ? answers_.at(index) : QMessageBox::Ok;
    QPointer<QMessageBox> guard(box);
    QTimer::singleShot(0, box, [guard, answer] {
        if (!guard)
            return;
        if (answer == QMessageBox::NoButton) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(guard->focusWidget() ? guard->focusWidget() : guard.data(), &press);
            return;
        }
        if (QAbstractButton* b = guard->button(answer))
            b->click();
        else
            guard->reject();
    });
}
