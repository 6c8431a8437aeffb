/*
 * A line edit for project numbers that filters its events by its Input mode before QLineEdit
 * handles them. A key goes first to the owner's keyDown callback and then through a per-character
 * check. Paste keys, middle clicks, drags, drops and input-method events are swallowed in both
 * digit modes, while an AnyText box loses only Shift+Insert. Taking the focus selects the whole
 * text and emits focusGained.
 */
#include "family/NumberBox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace krm {

NumberBox::NumberBox(Input input, QWidget* parent)
    : QLineEdit(parent)
    , m_input(input)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The three-character limit holds in every mode, AnyText included.
    setMaxLength(3);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    if (digitsOnly()) {
        // Both digit modes lose the context menu and drag and drop, which are paste routes.
        setContextMenuPolicy(Qt::NoContextMenu);
        setAcceptDrops(false);
        setDragEnabled(false);
    }
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    // An unset keyDown is skipped; when it returns true the key ends here, before any filter or
    // QLineEdit's own handling.
    if (keyDown && keyDown(event)) {
        event->accept();
        return;
    }
    if (digitsOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            return;
        }
        // Delete is no character (some keyboards give it the text DEL): it edits the box as a key.
        const QString text = event->key() == Qt::Key_Delete ? QString() : event->text();
        const bool strict = m_input == Input::StrictDigits;
        for (const QChar c : text) {
            // Codes below 32 are control characters; a DigitsOnly box passes them on to QLineEdit,
            // and a StrictDigits box drops them.
            const bool control = c.unicode() < 32;
            // Code 22 is dropped even where other control characters pass, and any printable
            // character outside 0 to 9 drops the whole key. Empty text, as from an arrow or
            // Delete, leaves the loop untouched.
            if (c.unicode() == 22 || (control && strict)
                || (!control && (c < QLatin1Char('0') || c > QLatin1Char('9')))) {
                event->accept();
                return;
            }
        }
        // Checked by key code too, so a Backspace is refused even when its text is empty.
        if (strict && event->key() == Qt::Key_Backspace) {
            event->accept();
            return;
        }
    } else if (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
    // A click that gave the focus would otherwise place the caret after the selection was made.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
    emit focusGained();
}

void NumberBox::mousePressEvent(QMouseEvent* event)
{
    // The press is consumed as well as the release, so QLineEdit sees neither half of a middle
    // click.
    if (digitsOnly() && event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void NumberBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle click pastes the selection on X11.
    if (digitsOnly() && event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NumberBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (digitsOnly()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void NumberBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (digitsOnly()) {
        // Ignoring the enter refuses the drag, and the drop handler below refuses as well.
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void NumberBox::dropEvent(QDropEvent* event)
{
    if (digitsOnly()) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

} // namespace krm
