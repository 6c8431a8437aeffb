#include "stocklength/RowBox.h"

#include "stocklength/NumberText.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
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

// The key of a character as Qt names it: a digit, the point and the comma have keys of their own.
int keyOf(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return Qt::Key_0 + (c.unicode() - u'0');
    if (c == QLatin1Char('.'))
        return Qt::Key_Period;
    if (c == QLatin1Char(','))
        return Qt::Key_Comma;
    return Qt::Key_unknown;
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
    const QString typed = event->text();
    QString halfWidth = typed;
    for (QChar& c : halfWidth)
        c = halfWidthNumberCharacter(c);
    if (halfWidth == typed) {
        typeKey(event);
        return;
    }
    QKeyEvent key(event->type(), halfWidth.size() == 1 ? keyOf(halfWidth.at(0)) : event->key(), event->modifiers(),
        halfWidth, event->isAutoRepeat(), event->count());
    typeKey(&key);
    event->setAccepted(key.isAccepted());
}

void RowBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    // A committed text that replaces other text than the selection goes in as the input method gives it.
    if (committed.isEmpty() || event->replacementLength() != 0 || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composition ends first; its text then comes as typed keys.
    QInputMethodEvent ended(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&ended);
    for (const QChar c : committed) {
        QKeyEvent key(QEvent::KeyPress, keyOf(halfWidthNumberCharacter(c)), Qt::NoModifier, QString(c));
        keyPressEvent(&key);
    }
    event->accept();
}

void RowBox::typeKey(QKeyEvent* event)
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
