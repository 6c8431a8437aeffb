#include "forms/CommandButton.h"

#include <QKeyEvent>

namespace krm {

CommandButton::CommandButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace krm
