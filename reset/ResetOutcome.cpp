/*
 * Builds the summary shown at the end of a reset run from each project's result. needsSummary and
 * resetSummaryText pick the same projects through listed: refused or failed, done with a step
 * passed over, or with an earlier set that stayed current. The text is a heading, the counts of
 * each end, one block for each of the first 20 listed projects, and a count of the rest.
 */
#include "reset/ResetOutcome.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace krm::reset {
namespace {

// A box of up to 1000 projects stays readable: the first ones are listed, the rest counted.
constexpr int ListedProjects = 20;

bool stopped(const ProjectResult& result)
{
    // SkippedByUser and Done never count as stopped, so a project answered No is counted but never
    // listed.
    return result.end == ProjectResult::End::Refused || result.end == ProjectResult::End::Failed;
}

// Every line of a reason: the first says what failed, the next ones why (the engine's or the system's text).
QStringList linesOf(const QString& text)
{
    // Runs of CR and LF split as one break, and empty pieces are dropped: "a\r\n\r\nb" gives two
    // lines, an empty reason none.
    return text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
}

// Wiped with a step left out: the row kept, as it was edited after the backup.
bool passedOver(const ProjectResult& result)
{
    return result.end == ProjectResult::End::Done && !result.step.isEmpty();
}

bool listed(const ProjectResult& result)
{
    return stopped(result) || passedOver(result) || !result.setStayedCurrent.isEmpty();
}

QString stayedCurrentText(const ProjectResult& result)
{
    // The reason given depends on whether the earlier reset's mark showed it stopped part-way.
    const QString why = result.earlierStoppedPartWay
        ? QStringLiteral("前のごわさんが途中で止まったため、消す前の全部のデータがある")
        : QStringLiteral("前のごわさんの後に新しいデータがないため、消す前の全部のデータがある");
    return QStringLiteral("( %1 ) %2：%3 %4 をそのまま残しました。今回のバックアップは %5 にあります。")
        .arg(QString::number(result.number), result.name, why, result.setStayedCurrent, result.newSetKeptAs);
}

} // namespace

bool needsSummary(const std::vector<ProjectResult>& results)
{
    return std::any_of(results.begin(), results.end(), listed);
}

QString resetSummaryText(const std::vector<ProjectResult>& results)
{
    // Gives the count of one end as text, for the counts line.
    const auto count = [&](ProjectResult::End end) {
        return QString::number(
            std::count_if(results.begin(), results.end(), [end](const ProjectResult& r) { return r.end == end; }));
    };
    QStringList lines;
    // The heading appears only when something was refused or failed; a passed-over step alone
    // gives no heading.
    if (std::any_of(results.begin(), results.end(), stopped))
        lines << QStringLiteral("ごわさんできなかった工事があります。");
    lines << QStringLiteral("完了 %1件　取りやめ %2件　中止 %3件　失敗 %4件")
                 .arg(count(ProjectResult::End::Done), count(ProjectResult::End::SkippedByUser),
                     count(ProjectResult::End::Refused), count(ProjectResult::End::Failed));
    int shown = 0;
    int more = 0;
    for (const ProjectResult& result : results) {
        if (!listed(result))
            continue;
        // With 25 listed projects, 20 are written out and the last line reads "ほか 5件".
        if (shown == ListedProjects) {
            ++more;
            continue;
        }
        ++shown;
        if (passedOver(result)) {
            lines << QStringLiteral("( %1 ) %2：データを消しました。%3はしませんでした。")
                         .arg(QString::number(result.number), result.name, result.step);
        } else if (stopped(result)) {
            const QString how = result.end == ProjectResult::End::Refused ? QStringLiteral("で中止しました。")
                                                                          : QStringLiteral("で失敗しました。");
            lines
                << QStringLiteral("( %1 ) %2：%3%4").arg(QString::number(result.number), result.name, result.step, how);
        } else {
            // A listed project that is neither stopped nor passed over can only be one with an
            // earlier set that stayed current. It gets that single line, and continue skips the
            // reason and set lines.
            lines << stayedCurrentText(result);
            continue;
        }
        for (const QString& line : linesOf(result.reason))
            lines << QStringLiteral("　　") + line;
        // A passed-over step says where the deleted data went. Otherwise a completeSet marks a
        // wipe that stopped part-way, and its set must be restored first.
        if (passedOver(result) && !result.completeSet.isEmpty())
            lines << QStringLiteral("　　消したデータは %1 にあります。").arg(result.completeSet);
        else if (!result.completeSet.isEmpty())
            lines << QStringLiteral("　　%1 に消す前の全部のデータがあります。もう一度ごわさんする前に、"
                                    "そのバックアップをリストアしてください。")
                         .arg(result.completeSet);
        if (!result.setStayedCurrent.isEmpty())
            lines << stayedCurrentText(result);
    }
    if (more > 0)
        lines << QStringLiteral("ほか %1件").arg(more);
    // Lines are joined with CR alone, as in the program's other box texts.
    return lines.join(QLatin1Char('\r'));
}

} // namespace krm::reset
