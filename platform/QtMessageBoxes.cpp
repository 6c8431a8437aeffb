#include "platform/QtMessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace krm {
namespace {

struct ButtonSpec {
    const char16_t* text;
    MsgAnswer answer;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return { { u"OK", MsgAnswer::Ok, QMessageBox::AcceptRole } };
    case MsgButtons::OkCancel:
        return { { u"OK", MsgAnswer::Ok, QMessageBox::AcceptRole },
            { u"キャンセル", MsgAnswer::Cancel, QMessageBox::RejectRole } };
    case MsgButtons::YesNo:
        return { { u"はい(&Y)", MsgAnswer::Yes, QMessageBox::YesRole },
            { u"いいえ(&N)", MsgAnswer::No, QMessageBox::NoRole } };
    case MsgButtons::YesNoCancel:
        return { { u"はい(&Y)", MsgAnswer::Yes, QMessageBox::YesRole },
            { u"いいえ(&N)", MsgAnswer::No, QMessageBox::NoRole },
            { u"キャンセル", MsgAnswer::Cancel, QMessageBox::RejectRole } };
    case MsgButtons::CancelTryContinue:
        return { { u"キャンセル", MsgAnswer::Cancel, QMessageBox::RejectRole },
            { u"再試行(&T)", MsgAnswer::TryAgain, QMessageBox::AcceptRole },
            { u"続行(&C)", MsgAnswer::Continue, QMessageBox::AcceptRole } };
    }
    return {};
}

QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MsgAnswer QtMessageBoxes::show(const MessageBox& box)
{
    QString text = box.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QMessageBox dialog(m_parent);
    dialog.setTextFormat(Qt::PlainText);
    dialog.setText(text);
    dialog.setIcon(iconOf(box.icon));
    dialog.setWindowTitle(box.title.value_or(QCoreApplication::applicationName()));

    std::vector<std::pair<QPushButton*, MsgAnswer>> buttons;
    QPushButton* escape = nullptr;
    for (const ButtonSpec& wanted : buttonsOf(box.buttons)) {
        QPushButton* button = dialog.addButton(QString::fromUtf16(wanted.text), wanted.role);
        buttons.emplace_back(button, wanted.answer);
        if (wanted.answer == MsgAnswer::Cancel || (box.buttons == MsgButtons::Ok))
            escape = button;
    }
    const int defaultIndex
        = (box.defaultButton >= 0 && box.defaultButton < int(buttons.size())) ? box.defaultButton : 0;
    dialog.setDefaultButton(buttons.at(defaultIndex).first);
    if (escape)
        dialog.setEscapeButton(escape);
    dialog.exec();
    for (const auto& [button, answer] : buttons) {
        if (dialog.clickedButton() == button)
            return answer;
    }
    // Closed without a button (only possible where Esc has a button to press).
    return escape ? buttons.back().second : buttons.front().second;
}

} // namespace krm
