#pragma once
// The response pane: a multi-line text box that keeps its exact text (CR and
// LF one character each, every received byte as it came) and shows it. It
// empties itself on a double-click and whenever it holds more than its limit.

#include <QElapsedTimer>
#include <QPlainTextEdit>

class QTimer;

class ResponsePane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ResponsePane(QWidget* parent = nullptr);
    ~ResponsePane() override;

    QString text() const { return exact_; }
    void setText(const QString& text); // a change like any other: the limit applies

    // Received text and CR LF go after what the pane holds; an overflowing
    // reply starts the pane afresh rather than vanishing with it. The text
    // changes at once; under a steady stream the box shows it a little later.
    void showReceived(const QString& received);

    // A stream redraws the box at most this often, and what arrived shows no
    // later than the bound after the last redraw.
    static constexpr int kRedrawGapMs = 30;
    static constexpr int kRedrawBoundMs = 40;

signals:
    void changed(); // after every change of the text, typed ones included

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void onEdited();
    void applyLimit();
    void showExact();   // the box shows the exact text from now on
    void catchUp(const QEvent* event); // before the technician acts on the box
    QString displayed() const; // what the box shows, character for character

    QString exact_;
    QString shown_;       // what the box held after the last change we know of
    bool updating_ = false;
    bool behind_ = false; // the box still shows an earlier text
    QElapsedTimer lastShown_;
    QTimer* showTimer_;
};
