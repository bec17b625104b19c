#pragma once
// The stream the benchmarks feed: printable lines of a fixed length, each
// carrying the moment it was handed to the simulator, and a watch in the
// receiving process that follows them to the screen.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace bench {

inline constexpr int kLineBytes = 44; // CR LF included

// Line `seq`, stamped with `ns` on the monotonic clock.
QByteArray stampedLine(int seq, long long ns);

// Follows stamped lines from their receive event to the first paint of the
// view that shows them. A line the view no longer holds when it next paints
// was replaced before it was ever on screen.
class LineWatch : public QObject {
public:
    LineWatch(QWidget* paintedView, std::function<bool(const QString& line)> stillHeld,
              QObject* parent = nullptr);

    void received(const QString& text);

    // "lines N painted P replaced R paints Q latencies a,b,c..." (ms)
    QString report() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        QString line;
        long long stampNs;
    };
    std::function<bool(const QString&)> stillHeld_;
    std::vector<Pending> pending_;
    std::vector<double> latenciesMs_;
    long long lines_ = 0;
    long long replaced_ = 0;
    long long paints_ = 0;
};

// Reads a report back in the parent.
struct LineReport {
    long long lines = 0;
    long long painted = 0;
    long long replaced = 0;
    long long paints = 0;
    std::vector<double> latenciesMs;
};
LineReport parseLineReport(const QString& text);

} // namespace bench
