#pragma once
// An editable drop-down list that reports only a pick: the mouse in
// the opened list or the arrow keys in the edit field. Setting the text from
// the program and typing raise nothing.

#include <QComboBox>

class ChooserList : public QComboBox {
    Q_OBJECT
public:
    explicit ChooserList(QWidget* parent = nullptr);

    QString text() const { return currentText(); }
    // Shows the text in the edit field; picks the matching entry quietly when
    // there is one, so the arrow keys go on from there.
    void setText(const QString& text);

signals:
    void picked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showQuietly(int index, const QString& text);

    bool leaving_ = false; // the field is losing the focus
};
