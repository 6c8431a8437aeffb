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
    return result.end == ProjectResult::End::Refused || result.end == ProjectResult::End::Failed;
}

QString firstLine(const QString& text)
{
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace

bool needsSummary(const std::vector<ProjectResult>& results)
{
    return std::any_of(results.begin(), results.end(), stopped);
}

QString resetSummaryText(const std::vector<ProjectResult>& results)
{
    const auto count = [&](ProjectResult::End end) {
        return QString::number(
            std::count_if(results.begin(), results.end(), [end](const ProjectResult& r) { return r.end == end; }));
    };
    QStringList lines;
    lines << QStringLiteral("ごわさんできなかった工事があります。");
    lines << QStringLiteral("完了 %1件　取りやめ %2件　中止 %3件　失敗 %4件")
                 .arg(count(ProjectResult::End::Done), count(ProjectResult::End::SkippedByUser),
                     count(ProjectResult::End::Refused), count(ProjectResult::End::Failed));
    int listed = 0;
    int more = 0;
    for (const ProjectResult& result : results) {
        if (!stopped(result))
            continue;
        if (listed == ListedProjects) {
            ++more;
            continue;
        }
        ++listed;
        const QString how = result.end == ProjectResult::End::Refused ? QStringLiteral("で中止しました。")
                                                                      : QStringLiteral("で失敗しました。");
        lines << QStringLiteral("( %1 ) %2：%3%4").arg(QString::number(result.number), result.name, result.step, how);
        if (!result.reason.isEmpty())
            lines << QStringLiteral("　　") + firstLine(result.reason);
        if (!result.completeSet.isEmpty())
            lines << QStringLiteral("　　%1 に消す前の全部のデータがあります。もう一度ごわさんする前に、"
                                    "そのバックアップをリストアしてください。")
                         .arg(result.completeSet);
    }
    if (more > 0)
        lines << QStringLiteral("ほか %1件").arg(more);
    return lines.join(QLatin1Char('\r'));
}

} // namespace krm::reset
