#pragma once
// The name boxes of the save dialog and the tally manager: a typed , ! " # & % ; : * | $ or ' is refused with
// its warning (title "注意", exclamation icon) and not entered. Pasted text is not filtered: names reach the
// database only as statement parameters, so any text is stored as it stands.

#include <QLineEdit>

namespace krm {
class MessageBoxes;
} // namespace krm

namespace krm::weldtally {

class TallyNameBox : public QLineEdit {
    Q_OBJECT
public:
    TallyNameBox(MessageBoxes& boxes, QWidget* parent = nullptr);

signals:
    // A mouse press in the box.
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    MessageBoxes& m_boxes;
};

} // namespace krm::weldtally
