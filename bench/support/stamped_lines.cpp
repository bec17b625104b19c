/*
 * Produces fixed-length stamped lines and follows them in the receiver. received() picks complete
 * lines out of each read and queues each with its stamp. At every paint of the watched view, the
 * event filter turns each queued line into a latency if the view still holds it, or counts it as
 * replaced. report() writes the counts and latencies as one line, and parseLineReport reads that
 * line back in the parent.
 */
#include "stamped_lines.h"

#include "child_process.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>

namespace bench {

namespace {
// 8 digits, a space, 16 digits and a space: 8 + 1 + 16 + 1 = 26.
constexpr int kStampChars = 26; // "%08d %016lld "
}

QByteArray stampedLine(int seq, long long ns)
{
    // seq wraps at 100000000 so it stays 8 digits, and ns becomes zero-padded microseconds. For
    // seq 7 and ns 5000000, this gives "00000007 0000000000005000 ".
    QByteArray line = QString::asprintf("%08d %016lld ", seq % 100000000, ns / 1000).toLatin1();
    // After the 26-character stamp, letters A, B, C and so on fill the line up to 42 bytes (A to
    // P), and CR LF then makes 44.
    for (int i = 0; line.size() < kLineBytes - 2; ++i)
        line.append(char('A' + i % 26));
    return line + "\r\n";
}

LineWatch::LineWatch(QWidget* paintedView, std::function<bool(const QString&)> stillHeld, QObject* parent)
    : QObject(parent), stillHeld_(std::move(stillHeld))
{
    paintedView->installEventFilter(this);
}

void LineWatch::received(const QString& text)
{
    // Only whole lines count; a line split over two reads shows as two pieces.
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        // Only exactly 42 characters with a space at index 8 pass, so pieces of split lines are
        // dropped.
        if (line.size() != kLineBytes - 2 || line[8] != u' ')
            continue;
        bool ok = false;
        // Characters 9 to 24 hold the microseconds, which are turned back into nanoseconds, so
        // precision below 1 µs is lost.
        const long long us = line.mid(9, 16).toLongLong(&ok);
        if (!ok)
            continue;
        pending_.push_back({line, us * 1000});
        ++lines_;
    }
}

bool LineWatch::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    // Paints are counted even when no line is pending.
    ++paints_;
    // The stamp came from the parent's machine-wide monotonic clock, so the difference is a
    // latency across processes.
    const long long now = monotonicNs();
    for (const Pending& p : pending_) {
        if (stillHeld_(p.line))
            latenciesMs_.push_back((now - p.stampNs) / 1e6);
        else
            ++replaced_;
    }
    // Each line is judged only at the first paint after its receive event.
    pending_.clear();
    // Returning false lets the view still paint.
    return false;
}

QString LineWatch::report() const
{
    QStringList ms;
    ms.reserve(qsizetype(latenciesMs_.size()));
    for (double v : latenciesMs_)
        ms << QString::number(v, 'f', 2);
    // Latencies are written with two decimals and joined by commas. "-" stands in when there are
    // none, so the key/value word pairs stay even for parseLineReport.
    return QStringLiteral("lines %1 painted %2 replaced %3 paints %4 latencies %5")
        .arg(lines_)
        .arg(latenciesMs_.size())
        .arg(replaced_)
        .arg(paints_)
        .arg(ms.isEmpty() ? QStringLiteral("-") : ms.join(QLatin1Char(',')));
}

LineReport parseLineReport(const QString& text)
{
    LineReport r;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Reads words as key/value pairs and skips unknown keys; an odd last word is ignored.
    for (int i = 0; i + 1 < words.size(); i += 2) {
        const QString& key = words[i];
        const QString& value = words[i + 1];
        if (key == QLatin1String("lines"))
            r.lines = value.toLongLong();
        else if (key == QLatin1String("painted"))
            r.painted = value.toLongLong();
        else if (key == QLatin1String("replaced"))
            r.replaced = value.toLongLong();
        else if (key == QLatin1String("paints"))
            r.paints = value.toLongLong();
        else if (key == QLatin1String("latencies") && value != QLatin1String("-")) {
            for (const QString& v : value.split(QLatin1Char(',')))
                r.latenciesMs.push_back(v.toDouble());
        }
    }
    return r;
}

} // namespace bench
