#pragma once
// Summaries of repeated measurements and the table rows the benchmarks print:
// each figure beside its target and the same run's baseline.

#include <QString>
#include <vector>

namespace bench {

struct Summary {
    double median = 0;
    double p99 = 0;
    double worst = 0; // the largest value
    int count = 0;
};

Summary summarise(std::vector<double> values);

void printTitle(const QString& title);
void printHeader();

// One figure: the tool's median, 99th percentile and worst, the target as
// text, the baseline's median (NaN when there is none) and the ratio
// tool/baseline of the medians.
void printRow(const QString& figure, const Summary& tool, const QString& target,
              double baselineMedian);

// A line of its own under the table (notes, raw counts).
void printNote(const QString& note);

// Command-line argument `index` (how long, how many) as a number of at least
// 1, or `fallback` when not given.
double argument(int argc, char** argv, int index, double fallback);

} // namespace bench
