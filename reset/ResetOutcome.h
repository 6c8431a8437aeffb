#pragma once
// How each project of a reset run ended, and the summary the run shows at its end whenever a project was
// refused or failed (also under the no-confirmation mark and in an unattended run). A project ends as:
//   Done           backed up, checked and wiped (its row kept when the user kept it); where a step was passed
//                  over (the row kept as it was edited after the backup), step and reason say which and why,
//                  and completeSet names the set that holds what went;
//   SkippedByUser  a question answered No before anything was touched;
//   Refused        a check stopped it before anything was deleted: no row, a data path that is not its own,
//                  or a backup set that did not check out complete;
//   Failed         a named step failed: before the deletions (record file, a kind's backup, the set) nothing
//                  was deleted; in the deletions the wipe stopped there, with its backup complete: the result
//                  names that set, and the summary says to restore it before the project is reset again (a new
//                  reset keeps that set current and its own beside it: ResetMark.h).
// A project whose earlier reset's set stayed current (it holds more than the project) is listed too, with the
// name of this run's set.

#include <QString>

#include <vector>

namespace krm::reset {

struct ProjectResult {
    enum class End { Done, SkippedByUser, Refused, Failed };

    qint64 number = 0;
    QString name; // 工事名
    End end = End::Done;
    QString step; // Refused and Failed: where ("伏図データのバックアップ"); Done: the step passed over
    QString reason; // Refused and Failed: why; Done: why the step was passed over
    // Failed in the deletions, or Done with a step passed over: the set that holds the whole project
    // ("c:\krmback\GENBA012")
    QString completeSet;
    // The set an earlier reset left stayed current ("c:\krmback\GENBA012"), as it holds more than the project
    // did at this run; this run's set is under its kept name ("c:\krmback\GENBA012.20261217-201500").
    QString setStayedCurrent {};
    QString newSetKeptAs {};
    bool earlierStoppedPartWay = false; // that reset stopped part-way (else the project held nothing new)

    static ProjectResult done(qint64 number, QString name)
    {
        return { number, std::move(name), End::Done, {}, {}, {} };
    }
    static ProjectResult donePassingOver(qint64 number, QString name, QString step, QString reason, QString completeSet)
    {
        return { number, std::move(name), End::Done, std::move(step), std::move(reason), std::move(completeSet) };
    }
    static ProjectResult skipped(qint64 number, QString name)
    {
        return { number, std::move(name), End::SkippedByUser, {}, {}, {} };
    }
    static ProjectResult refused(qint64 number, QString name, QString step, QString reason)
    {
        return { number, std::move(name), End::Refused, std::move(step), std::move(reason), {} };
    }
    static ProjectResult failed(qint64 number, QString name, QString step, QString reason, QString completeSet = {})
    {
        return { number, std::move(name), End::Failed, std::move(step), std::move(reason), std::move(completeSet) };
    }
};

// Whether the run's end shows a summary: some project was refused or failed, was done with a step passed over,
// or an earlier reset's set stayed current.
bool needsSummary(const std::vector<ProjectResult>& results);

// "ごわさんできなかった工事があります。", the counts of each end, then one line for each project that was
// refused or failed (the first 20, then how many more): "( 5 ) 工事名：伏図データのバックアップで失敗しました。",
// every line of the reason (what failed and why) and, for a wipe that stopped part way, the set to restore before the
// project is reset again.
QString resetSummaryText(const std::vector<ProjectResult>& results);

} // namespace krm::reset
