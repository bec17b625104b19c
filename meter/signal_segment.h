#pragma once
// One segment of the signal bar: a filled rectangle with a one-pixel black border.

#include <QColor>
#include <QRgb>
#include <QWidget>

// The bar's colours: the first segment red, the second yellow, the third green
// as the window first draws them.
inline constexpr QRgb kSegmentRed = qRgb(255, 0, 0);
inline constexpr QRgb kSegmentYellow = qRgb(255, 255, 0);
inline constexpr QRgb kSegmentGreen = qRgb(0, 255, 0);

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
