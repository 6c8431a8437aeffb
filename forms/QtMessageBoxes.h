#pragma once
// The real message boxes: a modal QMessageBox with plain text, carriage returns as line breaks, long lines ended
// at the ends of words (forms/LineBreaks.h) and the Japanese button texts of the Windows boxes; Y and N press はい
// and いいえ, Ctrl+C copies the box as the program gave its text.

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
