#pragma once
// One segment of the signal bar: a filled rectangle with a one-pixel black border.

#include <QColor>
#include <QWidget>

class SignalSegment : public QWidget {
    Q_OBJECT
public:
    explicit SignalSegment(QColor fill, QWidget* parent = nullptr);

    QColor fill() const { return fill_; }
    void setFill(QColor fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};
