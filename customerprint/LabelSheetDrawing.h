#pragma once
// The drawing of the A4 label sheet the labels are printed on: twelve labels of 86.4 mm × 42.3 mm in two
// columns of six, 21.2 mm from the top and 18.6 mm from the sides. The small one of the selection window
// shows the labels only; the label information window's one carries the dimensions and a large figure 12.

#include <QWidget>

namespace krm::customerprint {

class LabelSheetDrawing final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Small, Dimensioned };

    explicit LabelSheetDrawing(Kind kind, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};

} // namespace krm::customerprint
