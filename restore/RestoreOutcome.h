#pragma once
// What became of one data kind of a restore, for the run that asked for it. The reader and the placing have
// shown the user whatever the kind needed (medium prompts, missing volumes, failure messages); the outcome is
// for the run's own decisions and is not to be shown again.

#include "backupset/BackupKinds.h"

#include <QString>

#include <utility>

namespace krm::restore {

struct [[nodiscard]] RestoreOutcome {
    enum class State {
        Placed, // every volume joined and the data put in place under the target's names
        Staged, // every volume joined, extracted and checked beside the target, nothing of the target touched yet
        NoData, // the set holds no first volume of the kind
        Cancelled, // the user cancelled a prompt or declined a missing information file
        Failed, // see reason; the target's files of the kind are as they were
    };

    State state = State::NoData;
    QString reason; // failed: why

    static RestoreOutcome placed() { return { State::Placed, {} }; }
    static RestoreOutcome staged() { return { State::Staged, {} }; }
    static RestoreOutcome noData() { return { State::NoData, {} }; }
    static RestoreOutcome cancelled() { return { State::Cancelled, {} }; }
    static RestoreOutcome failed(QString reason) { return { State::Failed, std::move(reason) }; }

    bool operator==(const RestoreOutcome&) const = default;
};

inline const char* toString(RestoreOutcome::State state)
{
    switch (state) {
    case RestoreOutcome::State::Placed:
        return "Placed";
    case RestoreOutcome::State::Staged:
        return "Staged";
    case RestoreOutcome::State::NoData:
        return "NoData";
    case RestoreOutcome::State::Cancelled:
        return "Cancelled";
    case RestoreOutcome::State::Failed:
        return "Failed";
    }
    return "?";
}

// The message of a kind that could not be restored, in the form of the backup's failure messages:
// "★☆　伏図データ エラー　伏図データはリストアされていません！！　☆★" + CR + the reason.
inline QString restoreFailureMessage(BackupKind kind, const QString& reason)
{
    const QString name = backupKindInfo(kind).promptWord.trimmed();
    return QStringLiteral("★☆　%1 エラー　%1はリストアされていません！！　☆★\r%2").arg(name, reason);
}

} // namespace krm::restore
