#include "forms/QtMessageBoxes.h"

#include "forms/LineBreaks.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace krm {
namespace {

struct ButtonSpec {
    const char16_t* text;
    MsgAnswer answer;
};

std::vector<ButtonSpec> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return { { u"OK", MsgAnswer::Ok } };
    case MsgButtons::OkCancel:
        return { { u"OK", MsgAnswer::Ok }, { u"キャンセル", MsgAnswer::Cancel } };
    case MsgButtons::YesNo:
        return { { u"はい(&Y)", MsgAnswer::Yes }, { u"いいえ(&N)", MsgAnswer::No } };
    case MsgButtons::YesNoCancel:
        return { { u"はい(&Y)", MsgAnswer::Yes }, { u"いいえ(&N)", MsgAnswer::No },
            { u"キャンセル", MsgAnswer::Cancel } };
    case MsgButtons::CancelTryContinue:
        return { { u"キャンセル", MsgAnswer::Cancel }, { u"再試行(&T)", MsgAnswer::TryAgain },
            { u"続行(&C)", MsgAnswer::Continue } };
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

// What Ctrl+C puts on the clipboard, as the Windows boxes copy themselves: title, text and buttons between
// lines of dashes.
QString copiedText(const QString& title, const QString& text, const std::vector<ButtonSpec>& buttons)
{
    const QString line = QStringLiteral("---------------------------\n");
    QStringList names;
    for (const ButtonSpec& offer : buttons)
        names << QString::fromUtf16(offer.text).remove(QLatin1Char('&'));
    return line + title + QLatin1Char('\n') + line + text + QLatin1Char('\n') + line + names.join(QStringLiteral("   "))
        + QLatin1Char('\n') + line;
}

// Qt wraps a text wider than its limit for a box anywhere between two Japanese characters: the text's lines are
// ended at words beforehand, within the room the box leaves for them at that limit, so that Qt wraps no more.
void breakLinesAtWordEnds(QMessageBox& dialog, const QString& text)
{
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !dialog.layout())
        return;
    dialog.ensurePolished();
    label->setWordWrap(false);
    dialog.layout()->activate();
    // The box's own limit before it wraps (QMessageBox: half the screen, at most 500 pixels).
    const int boxLimit = std::min(dialog.screen()->availableGeometry().width() / 2, 500);
    const int besideText = dialog.layout()->totalMinimumSize().width() - label->minimumSizeHint().width();
    // A pixel spare for the rounding of the label's own measure.
    dialog.setText(breakAtWordEnds(text, label->font(), boxLimit - besideText - 1));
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
    const QString title = box.title.value_or(QCoreApplication::applicationName());
    dialog.setWindowTitle(title);
    if (title.isEmpty()) {
        // The window system shows the program's name in place of an empty caption; a blank keeps it empty.
        dialog.winId();
        dialog.windowHandle()->setTitle(QStringLiteral(" "));
    }

    std::vector<ButtonSpec> wanted = buttonsOf(box.buttons);
    const int defaultIndex = (box.defaultButton >= 0 && box.defaultButton < int(wanted.size())) ? box.defaultButton : 0;
    const MsgAnswer defaultAnswer = wanted.at(defaultIndex).answer;
    // Every button takes one role, so the box keeps them in the Windows order (キャンセル｜再試行｜続行) instead
    // of sorting them by role; a desktop layout that lays that role out backwards gets them backwards.
    const int layout = dialog.style()->styleHint(QStyle::SH_DialogButtonLayout, nullptr, &dialog);
    if (layout == QDialogButtonBox::GnomeLayout || layout == QDialogButtonBox::MacLayout)
        std::reverse(wanted.begin(), wanted.end());

    std::vector<std::pair<QPushButton*, MsgAnswer>> buttons;
    std::optional<MsgAnswer> escapeAnswer;
    for (const ButtonSpec& offer : wanted) {
        QPushButton* button = dialog.addButton(QString::fromUtf16(offer.text), QMessageBox::ActionRole);
        buttons.emplace_back(button, offer.answer);
        if (offer.answer == defaultAnswer)
            dialog.setDefaultButton(button);
        if (offer.answer == MsgAnswer::Cancel || box.buttons == MsgButtons::Ok) {
            dialog.setEscapeButton(button);
            escapeAnswer = offer.answer;
        }
    }
    breakLinesAtWordEnds(dialog, text);
    const QShortcut copy(QKeySequence::Copy, &dialog);
    QObject::connect(&copy, &QShortcut::activated, &dialog,
        [&] { QGuiApplication::clipboard()->setText(copiedText(title, text, buttonsOf(box.buttons))); });
    dialog.exec();
    for (const auto& [button, answer] : buttons) {
        if (dialog.clickedButton() == button)
            return answer;
    }
    // Closed without a button (only possible where Esc has a button to press).
    return escapeAnswer.value_or(defaultAnswer);
}

} // namespace krm
