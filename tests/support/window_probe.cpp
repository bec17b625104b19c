/*
 * Looks up parts of MainWindow for tests. The named accessors find a direct child by object name,
 * with the role id read as Latin-1, and return null when no child has that name and type. meter,
 * port and link take the first direct child of their type under any name. Only direct children
 * count, so widgets nested inside another child are never found this way.
 */
#include "support/window_probe.h"

#include "app/control_table.h"
#include "app/main_window.h"
#include "link/chooser_list.h"
#include "link/modem_link.h"
#include "link/response_pane.h"
#include "meter/signal_meter.h"
#include "meter/signal_segment.h"
#include "serial/serial_port_control.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
template <class T> T* childOf(const MainWindow& window, std::string_view id)
{
    // The string_view is read with its length, since it need not end in a null character.
    return window.findChild<T*>(QString::fromLatin1(id.data(), qsizetype(id.size())), Qt::FindDirectChildrenOnly);
}
template <class T> T& onlyChild(const MainWindow& window)
{
    // An empty name matches any object name.
    T* child = window.findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
    Q_ASSERT(child);
    return *child;
}
} // namespace

QWidget* WindowProbe::control(std::string_view id) const { return childOf<QWidget>(*window_, id); }
QPushButton* WindowProbe::button(std::string_view id) const { return childOf<QPushButton>(*window_, id); }
ChooserList* WindowProbe::list(std::string_view id) const { return childOf<ChooserList>(*window_, id); }
QLineEdit* WindowProbe::field(std::string_view id) const { return childOf<QLineEdit>(*window_, id); }
QLabel* WindowProbe::label(std::string_view id) const { return childOf<QLabel>(*window_, id); }
SignalSegment* WindowProbe::segment(std::string_view id) const { return childOf<SignalSegment>(*window_, id); }
ResponsePane* WindowProbe::pane() const { return childOf<ResponsePane>(*window_, controls::id::Pane); }
QCheckBox* WindowProbe::moreSettings() const { return childOf<QCheckBox>(*window_, controls::id::MoreSettings); }

SignalMeter& WindowProbe::meter() const { return onlyChild<SignalMeter>(*window_); }
SerialPortControl& WindowProbe::port() const { return onlyChild<SerialPortControl>(*window_); }
ModemLink& WindowProbe::link() const { return onlyChild<ModemLink>(*window_); }
