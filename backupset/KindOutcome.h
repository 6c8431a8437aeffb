#pragma once
// What became of one data kind of a backup set, for the run that asked for it. The writers and collectors
// have shown the user whatever the kind needed (prompts, closing and failure messages); the outcome is for
// the run's own decisions and is not to be shown again.

#include <QString>

#include <utility>

namespace krm {

struct [[nodiscard]] KindOutcome {
    enum class State {
        Written, // every volume and the information file are in place
        NoData, // no source, or an empty one: nothing was written
        Cancelled, // the user cancelled at a medium prompt; the volumes before it stay
        Failed, // see reason; on a hard disk nothing of the kind is left in the backup folder
    };

    State state = State::NoData;
    int volumes = 0; // written: the volume count; cancelled: the volumes written before the cancel
    QString reason; // failed: why
    QString source; // written: the file its volumes were cut from (a Windows path)

    static KindOutcome written(int volumes, QString source)
    {
        return { State::Written, volumes, {}, std::move(source) };
    }
    static KindOutcome noData() { return { State::NoData, 0, {}, {} }; }
    static KindOutcome cancelled(int volumes) { return { State::Cancelled, volumes, {}, {} }; }
    static KindOutcome failed(QString reason) { return { State::Failed, 0, std::move(reason), {} }; }

    bool operator==(const KindOutcome&) const = default;
};

inline const char* toString(KindOutcome::State state)
{
    switch (state) {
    case KindOutcome::State::Written:
        return "Written";
    case KindOutcome::State::NoData:
        return "NoData";
    case KindOutcome::State::Cancelled:
        return "Cancelled";
    case KindOutcome::State::Failed:
        return "Failed";
    }
    return "?";
}

} // namespace krm
