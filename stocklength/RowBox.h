#pragma once
// One box of a row set: a line edit that tells its window of each typed key before the key takes effect (and
// lets the window refuse it), and of the focus coming to it and going on to another control. A box or another
// window taking the activation for a while is no focus change: the box keeps its focus through it.

#include <QLineEdit>

#include <functional>

namespace krm::stocklength {

class RowBox : public QLineEdit {
    Q_OBJECT
public:
    explicit RowBox(QWidget* parent = nullptr);

    // The typed key (a character code, 13 for Enter, 8 for Backspace) and whether text is selected; false
    // drops the key.
    std::function<bool(int key, bool hasSelection)> onKeyTyped;
    std::function<void()> onFocusEntered;
    std::function<void()> onFocusLeft;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_focusReported = false;
};

} // namespace krm::stocklength
