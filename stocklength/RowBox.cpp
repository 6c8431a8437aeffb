#include "stocklength/RowBox.h"

#include "stocklength/NumberText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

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

} // namespace

RowBox::RowBox(int row, RowField field, QWidget* parent)
    : QLineEdit(parent)
    , m_row(row)
    , m_field(field)
{
}

void RowBox::keyPressEvent(QKeyEvent* event)
{
    const int key = typedKey(event);
    if (key == 0 || !onKeyTyped) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString before = text();
    const int caret = cursorPosition();
    if (!onKeyTyped(key, hasSelectedText())) {
        event->accept();
        return;
    }
    if (text() != before)
        setCursorPosition(caretAfterReformat(before, caret, text()));
    QLineEdit::keyPressEvent(event);
}

void RowBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_focusedByClick = event->reason() == Qt::MouseFocusReason;
}

void RowBox::focusOutEvent(QFocusEvent* event)
{
    m_focusedByClick = false;
    QLineEdit::focusOutEvent(event);
}

void RowBox::mousePressEvent(QMouseEvent* event)
{
    // The press places the caret; the click that brought the focus selects the whole text instead.
    QLineEdit::mousePressEvent(event);
    if (std::exchange(m_focusedByClick, false))
        selectAll();
}

} // namespace krm::stocklength
