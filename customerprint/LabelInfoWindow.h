#pragma once
// frmLinfo, the label information window ("適用ラベル情報"): which label sheets the labels fit, with the
// dimensioned drawing of the sheet; 戻る (or Esc) closes it. Shown modal over the selection window.

#include <QDialog>

namespace krm::customerprint {

class LabelInfoWindow final : public QDialog {
    Q_OBJECT
public:
    explicit LabelInfoWindow(QWidget* parent = nullptr);

    // The six lines of lbl4.
    static QStringList sheetLines();
};

} // namespace krm::customerprint
