#pragma once
// The response pane: a multi-line text box that keeps its exact text (CR and
// LF one character each, every received byte as it came) and shows it.

#include <QPlainTextEdit>

class ResponsePane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ResponsePane(QWidget* parent = nullptr);

    QString text() const { return exact_; }
    void setText(const QString& text); // raises Change, like any other change

signals:
    void Change();   // after every change of the text, typed ones included
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void onEdited();

    QString exact_;
    QString shown_;       // what the widget held after the last change we know of
    bool updating_ = false;
};
