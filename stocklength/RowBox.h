#pragma once
// One box of a row set: a line edit that tells its window of each typed key before the key takes effect, and
// lets the window refuse it. It knows its row and field; the window follows the focus coming and going.
//
// The window may reformat the text before the key lands; the caret keeps its place among the characters, so
// keys act where they are typed. A click that gives the box the focus selects its text, as the keyboard does.
//
// Full-width digits, points and commas, as a Japanese input method types them, are taken as the half-width
// ones; text that an input method commits comes in as those keys, one after another.

#include "stocklength/RowTable.h"

#include <QLineEdit>

#include <functional>

namespace krm::stocklength {

class RowBox : public QLineEdit {
    Q_OBJECT
public:
    RowBox(int row, RowField field, QWidget* parent = nullptr);

    int row() const { return m_row; }
    RowField field() const { return m_field; }

    // The typed key (a character code, 13 for Enter, 8 for Backspace) and whether text is selected; false
    // drops the key.
    std::function<bool(int key, bool hasSelection)> onKeyTyped;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void typeKey(QKeyEvent* event);

    int m_row;
    RowField m_field;
    bool m_focusedByClick = false;
};

} // namespace krm::stocklength
