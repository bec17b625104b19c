#pragma once
// Answers the modal boxes a handler shows, and records what they said.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <chrono>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    std::chrono::steady_clock::time_point at; // when it was on screen
};

class MessageBoxAnswerer : public QObject {
    Q_OBJECT
public:
    // Each box that appears is answered with the next entry of `answers`
    // (the last one repeats; an entry of QMessageBox::NoButton presses Enter).
    explicit MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers = {QMessageBox::Ok},
                                QObject* parent = nullptr);
    ~MessageBoxAnswerer() override;

    // Whether any answerer is there to take the next box.
    static bool anyListening();

    const QList<SeenBox>& seen() const { return seen_; }
    QStringList texts() const;

signals:
    void boxSeen(const QString& text);

private:
    void look();

    QList<QMessageBox::StandardButton> answers_;
    QList<SeenBox> seen_;
    int timerId_ = 0;

protected:
    void timerEvent(QTimerEvent*) override { look(); }
};

// Fails the running test at once when a box comes up while no answerer is
// there to take it: the box is closed (as by its close button) and its text
// is the failure message, so a test never sits in front of it until the
// suite's time-out.
class UnexpectedBoxGuard : public QObject {
    Q_OBJECT
public:
    explicit UnexpectedBoxGuard(QObject* parent = nullptr);
    ~UnexpectedBoxGuard() override;

    const QStringList& texts() const { return texts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take(QMessageBox* box);

    QStringList texts_;
};
