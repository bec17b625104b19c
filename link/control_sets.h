#pragma once
// Showing and hiding a set of controls in the order the set lists them.

#include <QList>
#include <QWidget>

inline void showAll(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls)
        w->show();
}

inline void hideAll(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls)
        w->hide();
}
