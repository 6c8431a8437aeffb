#pragma once
// Every message box of the programs goes through this service. The real one shows a modal box; the scripted
// one of the tests records each box and gives the answers a test queued.
//
// A box without a title of its own (title not set) shows the program's title, the deliverable's name; an empty
// title stays empty. Carriage returns in the text are line breaks; the text is plain, never rich text.

#include <QString>

#include <optional>

namespace krm {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, CancelTryContinue };
enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No, TryAgain, Continue };

struct MessageBox {
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    std::optional<QString> title; // unset: the program's title
    int defaultButton = 0; // 0 = first button, 1 = second, 2 = third
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(const MessageBox& box) = 0;

    // Shorthands for the forms the programs use most.
    void inform(const QString& text, std::optional<QString> title = std::nullopt);
    MsgAnswer ask(const QString& text, MsgButtons buttons, MsgIcon icon = MsgIcon::None,
        std::optional<QString> title = std::nullopt, int defaultButton = 0);
};

const char* toString(MsgAnswer answer);
const char* toString(MsgButtons buttons);

} // namespace krm
