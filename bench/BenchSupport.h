#pragma once
// What every benchmark shares: its command line (--quick for the small single round the test command runs,
// --rounds N), alternating timed rounds and their medians, and the figure lines that bench/run.sh gathers.
//
// A figure line reads "figure <what>: ours <x> <unit>  <reference> <y> <unit>  ratio <r>  target <= <t>  met";
// "MISSED" in place of "met" marks a figure over its target. Missing a target is no failure: the figures are
// for reading on a quiet machine, and the quick mode only shows that every benchmark still runs. A benchmark
// fails (exit 2, its reason on stderr) when it cannot measure: a step that failed, a result that is wrong.

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace krm::bench {

struct Options {
    bool quick = false;
    int rounds = 0;
    QStringList arguments; // what is left after the options, in order
};

// Reads --quick and --rounds N; rounds is 1 under --quick, else the given number or defaultRounds.
Options parseOptions(const QStringList& arguments, int defaultRounds);

// Ends the benchmark: "<name>: <why>" on stderr, exit status 2.
[[noreturn]] void fail(const QString& why);
// The name fail() and the figure count go by; set once at the start of main.
void setName(const QString& name);

double median(std::vector<double> values);

// Seconds of wall time the step takes.
double timeSeconds(const std::function<void()>& step);

// Rounds of two timed steps that take turns at going first (a machine that grows busier or quieter during
// the run weighs on both alike); the medians of each, in seconds. Each step gives its own time.
std::pair<double, double> alternate(
    int rounds, const std::function<double()>& first, const std::function<double()>& second);
// The same for any number of steps: each round starts one step later in the list.
std::vector<double> alternate(int rounds, const std::vector<std::function<double()>>& steps);

// Prints one figure line; target 0 prints none (a figure shown for comparison only).
void figure(const QString& what, double ours, const QString& referenceName, double reference, const QString& unit,
    double target = 0);

// The exit status of a benchmark that ran to its end: 0, or 2 when it printed no figure.
int finish();

// Runs a program to its end with its output to the given file (none: dropped); fails the benchmark when it
// cannot start, crashes or exits with another status than 0.
void runProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
    const QString& outputFile = QString());

} // namespace krm::bench
