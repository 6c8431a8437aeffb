#include "platform/MessageBoxes.h"

namespace krm {

void MessageBoxes::inform(const QString& text, std::optional<QString> title)
{
    show(MessageBox { text, MsgButtons::Ok, MsgIcon::None, std::move(title), 0 });
}

MsgAnswer MessageBoxes::ask(
    const QString& text, MsgButtons buttons, MsgIcon icon, std::optional<QString> title, int defaultButton)
{
    return show(MessageBox { text, buttons, icon, std::move(title), defaultButton });
}

const char* toString(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok:
        return "Ok";
    case MsgAnswer::Cancel:
        return "Cancel";
    case MsgAnswer::Yes:
        return "Yes";
    case MsgAnswer::No:
        return "No";
    case MsgAnswer::TryAgain:
        return "TryAgain";
    case MsgAnswer::Continue:
        return "Continue";
    }
    return "?";
}

const char* toString(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return "Ok";
    case MsgButtons::OkCancel:
        return "OkCancel";
    case MsgButtons::YesNo:
        return "YesNo";
    case MsgButtons::YesNoCancel:
        return "YesNoCancel";
    case MsgButtons::CancelTryContinue:
        return "CancelTryContinue";
    }
    return "?";
}

} // namespace krm
