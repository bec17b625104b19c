#pragma once
// The response pane: a multi-line text box that keeps its exact text (CR and
// LF one character each, every received byte as it came) and shows it. It
// empties itself on a double-click and whenever it holds more than its limit.

#include <QPlainTextEdit>

class ResponsePane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ResponsePane(QWidget* parent = nullptr);
    ~ResponsePane() override;

    QString text() const { return exact_; }
    void setText(const QString& text); // a change like any other: the limit applies

    // Received text and CR LF go after what the pane holds; an overflowing
    // reply starts the pane afresh rather than vanishing with it.
    void showReceived(const QString& received);

signals:
    void changed(); // after every change of the text, typed ones included

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void onEdited();
    void applyLimit();

    QString exact_;
    QString shown_;       // what the widget held after the last change we know of
    bool updating_ = false;
};
