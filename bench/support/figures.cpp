/*
 * Reduces repeated measurements to a median, a 99th percentile and a worst value, and prints them
 * as fixed-width table rows beside a target text, the baseline's median and the ratio of the two
 * medians. Callers print a title, then the header, then rows and notes. Each output flushes, so
 * results appear while a benchmark is still running.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {

// The vector is taken by value, so sorting it leaves the caller's copy untouched.
Summary summarise(std::vector<double> values)
{
    Summary s;
    s.count = int(values.size());
    // With no values, every figure is NaN and count is 0, which printRow shows as "-".
    if (values.empty())
        return {NAN, NAN, NAN, 0};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // With an odd count this is the middle value. With an even count it is the mean of the two
    // middle values; for n = 4, that is the mean of indices 1 and 2.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // Nearest rank: index ceil(0.99 * n) - 1, clamped to the last element. For n = 10 this is
    // index 9, the worst value; for n = 1 it is index 0.
    s.p99 = values[std::min(n - 1, size_t(std::ceil(0.99 * double(n))) - 1)];
    s.worst = values.back();
    return s;
}

void printTitle(const QString& title)
{
    std::printf("\n== %s\n", qPrintable(title));
}

void printHeader()
{
    std::printf("%-40s %9s %9s %9s  %-18s %9s %6s\n", "figure", "median", "p99", "worst", "target",
                "baseline", "ratio");
    std::fflush(stdout);
}

namespace {
QString number(double v)
{
    if (std::isnan(v))
        return QStringLiteral("-");
    const double a = std::fabs(v);
    // Fewer decimals as the value grows: 123.456 prints as "123.5", 12.3456 as "12.35", and
    // 1.23456 as "1.235".
    const int decimals = a >= 100 ? 1 : a >= 10 ? 2 : 3;
    return QString::number(v, 'f', decimals);
}
} // namespace

void printRow(const QString& figure, const Summary& tool, const QString& target,
              double baselineMedian)
{
    // No ratio when there is no baseline or the baseline is zero, which avoids dividing by zero.
    const double ratio = std::isnan(baselineMedian) || baselineMedian == 0
                             ? NAN
                             : tool.median / baselineMedian;
    std::printf("%-40s %9s %9s %9s  %-18s %9s %6s\n", qPrintable(figure), qPrintable(number(tool.median)),
                qPrintable(number(tool.p99)), qPrintable(number(tool.worst)), qPrintable(target),
                qPrintable(number(baselineMedian)),
                std::isnan(ratio) ? "-" : qPrintable(QString::number(ratio, 'f', 2)));
    std::fflush(stdout);
}

void printNote(const QString& note)
{
    std::printf("   %s\n", qPrintable(note));
    std::fflush(stdout);
}

double argument(int argc, char** argv, int index, double fallback)
{
    // `index` counts from the program name in argv[0]. Values below 1, including non-numeric text
    // that atof reads as 0, become 1.
    return argc > index ? std::max(1.0, std::atof(argv[index])) : fallback;
}

} // namespace bench
