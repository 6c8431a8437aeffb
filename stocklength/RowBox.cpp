#include "stocklength/RowBox.h"

#include "stocklength/NumberText.h"

#include <QKeyEvent>

namespace krm::stocklength {
namespace {

// The key as a typed character code; 0 for keys that type nothing (arrows, function keys, shortcuts).
int typedKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Backspace:
        return KeyBackspace;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString text = event->text();
    if (text.size() != 1 || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F)
        return 0;
    return text.at(0).unicode();
}

bool withinTheWindow(const QFocusEvent* event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace

RowBox::RowBox(QWidget* parent)
    : QLineEdit(parent)
{
}

void RowBox::keyPressEvent(QKeyEvent* event)
{
    const int key = typedKey(event);
    if (key == 0 || !onKeyTyped) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!onKeyTyped(key, hasSelectedText())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void RowBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The focus may have come while the window was not yet active; it arrives with the activation then.
    if (m_focusReported)
        return;
    m_focusReported = true;
    if (onFocusEntered)
        onFocusEntered();
}

void RowBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!withinTheWindow(event) || !m_focusReported)
        return;
    m_focusReported = false;
    if (onFocusLeft)
        onFocusLeft();
}

} // namespace krm::stocklength
