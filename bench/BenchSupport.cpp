/*
 * Keeps two pieces of file-wide state, the benchmark's name and a count of figure lines printed,
 * which fail, figure and finish share. parseOptions reads the command line. timeSeconds and the
 * two alternate functions produce timed rounds, and their medians feed figure. finish turns the
 * figure count into the exit status. setName must run before any fail or figure, or the messages
 * carry the default name.
 */
#include "bench/BenchSupport.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace krm::bench {
namespace {

QString g_name = QStringLiteral("bench");
// Counts the figure lines printed, with or without a target; finish gives exit status 2 when it is
// still zero.
int g_figures = 0;

} // namespace

Options parseOptions(const QStringList& arguments, int defaultRounds)
{
    Options options;
    options.rounds = defaultRounds;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--quick")) {
            options.quick = true;
        } else if (argument == QLatin1String("--rounds") && i + 1 < arguments.size()) {
            bool ok = false;
            options.rounds = arguments.at(++i).toInt(&ok);
            // A value that is not a number makes ok false; "0" and negative numbers are refused as
            // well.
            if (!ok || options.rounds < 1)
                fail(QStringLiteral("--rounds takes a number of at least 1"));
        } else {
            options.arguments << argument;
        }
    }
    // --quick wins wherever it stands: "--rounds 9 --quick" gives 1 round.
    if (options.quick)
        options.rounds = 1;
    return options;
}

void setName(const QString& name)
{
    g_name = name;
}

void fail(const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(g_name), qPrintable(why));
    std::fflush(stdout);
    std::exit(2);
}

double median(std::vector<double> values)
{
    if (values.empty())
        fail(QStringLiteral("no round was timed"));
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: {1,2,3,4} gives (2+3)/2 = 2.5, while {1,2,3}
    // gives 2.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double timeSeconds(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

std::vector<double> alternate(int rounds, const std::vector<std::function<double()>>& steps)
{
    std::vector<std::vector<double>> times(steps.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Each round starts one step later, but every time is still filed under its step's own
            // index. With three steps, round 0 runs 0,1,2; round 1 runs 1,2,0; round 2 runs 2,0,1.
            const std::size_t step = (i + static_cast<std::size_t>(round)) % steps.size();
            times[step].push_back(steps[step]());
        }
    }
    std::vector<double> medians;
    // A step list timed over zero rounds reaches median empty, which ends the benchmark with "no
    // round was timed".
    for (const auto& each : times)
        medians.push_back(median(each));
    return medians;
}

std::pair<double, double> alternate(
    int rounds, const std::function<double()>& first, const std::function<double()>& second)
{
    const std::vector<double> medians = alternate(rounds, { first, second });
    return { medians[0], medians[1] };
}

void figure(const QString& what, double ours, const QString& referenceName, double reference, const QString& unit,
    double target)
{
    // A reference of 0 or less prints a ratio of 0 rather than dividing by it.
    const double ratio = reference > 0 ? ours / reference : 0;
    // Each arg replaces the lowest-numbered marker left. The two-argument call fills %3 (the unit,
    // in both places) and %4 at once, leaving %5 for the reference and %6 for the ratio.
    QString line = QStringLiteral("figure %1: ours %2 %3  %4 %5 %3  ratio %6")
                       .arg(what)
                       .arg(ours, 0, 'f', 3)
                       .arg(unit, referenceName)
                       .arg(reference, 0, 'f', 3)
                       .arg(ratio, 0, 'f', 3);
    // Example: ours 1.04, reference 1.00 and target 1.05 give ratio 1.040, which is "met".
    if (target > 0)
        line += QStringLiteral("  target <= %1  %2").arg(target, 0, 'f', 2).arg(ratio <= target ? "met" : "MISSED");
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    ++g_figures;
}

int finish()
{
    if (g_figures > 0)
        return 0;
    std::fprintf(stderr, "%s: printed no figure\n", qPrintable(g_name));
    return 2;
}

void runProgram(
    const QString& program, const QStringList& arguments, const QString& workingFolder, const QString& outputFile)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    // An empty outputFile discards stdout on the null device. stderr stays in a pipe so it can be
    // read into the failure message.
    process.setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
    process.start(program, arguments);
    // waitForFinished(-1) waits with no time limit. A program that cannot start makes it return
    // false, and errorString then gives the reason.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 failed: %2%3")
                 .arg(program, process.errorString(), QString::fromLocal8Bit(process.readAllStandardError())));
}

} // namespace krm::bench
