/*
 * A line edit that checks each typed character with refusedCharacterWarning, showing the warning
 * and dropping the key instead of inserting it, and that reports mouse presses as clicked.
 */
#include "weldtally/TallyNameBox.h"

#include "weldtally/SaveTallyFlow.h"

#include "platform/MessageBoxes.h"

#include <QKeyEvent>

namespace krm::weldtally {

TallyNameBox::TallyNameBox(MessageBoxes& boxes, QWidget* parent)
    : QLineEdit(parent)
    , m_boxes(boxes)
{
}

void TallyNameBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Only key texts of one character are checked; keys without text or with longer text pass to
    // the base class unchecked.
    if (typed.size() == 1) {
        if (const std::optional<QString> warning = refusedCharacterWarning(typed.at(0))) {
            m_boxes.ask(*warning, MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("注意"));
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TallyNameBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    emit clicked();
}

} // namespace krm::weldtally
