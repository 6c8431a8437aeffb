#pragma once
// The real message boxes: a modal QMessageBox with plain text, carriage returns as line breaks and the
// Japanese button texts of the Windows boxes; Y and N press はい and いいえ, Ctrl+C copies the box as text.

#include "platform/MessageBoxes.h"

class QWidget;

namespace krm {

class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget* parent) { m_parent = parent; }
    MsgAnswer show(const MessageBox& box) override;

private:
    QWidget* m_parent;
};

} // namespace krm
