/*
 * Meets a modal QMessageBox in tests in one of two ways. An answerer polls every 5 ms for the
 * active modal box, records it, emits boxSeen and answers it from a zero-delay timer. The guard
 * watches Show events across the whole application; when no answerer is alive, it fails the test
 * and rejects the box. Both take a box through untakenBox, whose "answered" property keeps one box
 * from being taken twice.
 */
#include "support/message_box_answerer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
// Raised in each answerer's constructor and lowered in its destructor; the guard stands aside
// while it is above zero.
int listening = 0; // answerers alive

// The box on screen (by default the modal one) if nobody has taken it yet.
QMessageBox* untakenBox(QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
{
    // Null when there is no modal box, when it is another kind of widget, when it is hidden, or
    // when it was already taken; otherwise the box is marked as taken before it is returned.
    if (!box || !box->isVisible() || box->property("answered").toBool())
        return nullptr;
    box->setProperty("answered", true);
    return box;
}
} // namespace

MessageBoxAnswerer::MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers, QObject* parent)
    : QObject(parent), answers_(std::move(answers))
{
    timerId_ = startTimer(5);
    ++listening;
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    killTimer(timerId_);
    --listening;
}

bool MessageBoxAnswerer::anyListening() { return listening > 0; }

QStringList MessageBoxAnswerer::texts() const
{
    QStringList out;
    for (const SeenBox& b : seen_)
        out << b.text;
    return out;
}

void MessageBoxAnswerer::look()
{
    QMessageBox* box = untakenBox();
    if (!box)
        return;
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

    // The last answer repeats. With {Yes, Ok} the first box gets Yes (index 0) and every later box
    // gets Ok (index 1). An empty list gives index -1, which means Ok.
    const int index = qMin(int(seen_.size()) - 1, int(answers_.size()) - 1);
    const QMessageBox::StandardButton answer = index >= 0 ? answers_.at(index) : QMessageBox::Ok;
    QPointer<QMessageBox> guard(box);
    QTimer::singleShot(0, box, [guard, answer] {
        if (!guard)
            return;
        // Enter goes to the focused widget, or to the box itself, so whichever button the box
        // makes default gives the answer.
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

UnexpectedBoxGuard::UnexpectedBoxGuard(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

UnexpectedBoxGuard::~UnexpectedBoxGuard() { qApp->removeEventFilter(this); }

bool UnexpectedBoxGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Looked at once the box is up and its own loop runs; an answerer, when
    // there is one, takes it instead.
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            QTimer::singleShot(0, this, [this, guard = QPointer<QMessageBox>(box)] {
                if (guard && !MessageBoxAnswerer::anyListening())
                    take(guard);
            });
    return false;
}

void UnexpectedBoxGuard::take(QMessageBox* shown)
{
    QMessageBox* box = untakenBox(shown);
    if (!box)
        return;
    texts_ << box->text();
    const QString failure = QStringLiteral("a message box nobody expected: \"%1\"").arg(box->text());
    // Recorded as a test failure, then rejected so the box's own loop returns.
    QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
    box->reject();
}
