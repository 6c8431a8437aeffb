#pragma once
// PrintSelect "印刷形式の選択", the print dialog of the weld tally: the report kind (階・部位別印刷 or 階別印刷), the
// calendar of the report date (西暦 or 和暦 in the frame 暦形式), "メモを印字", and the button 印刷, which has the
// focus when the dialog opens, so that Enter prints at once. The print button runs the chosen list and closes
// the dialog when the list has ended; Esc closes it without printing. Every opening starts from 階・部位別印刷,
// 西暦 and the memo lines ticked.

#include "weldtally/WeldReportSource.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace krm {
class KeyPreview;
} // namespace krm

namespace krm::weldtally {

class PrintSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintSelectDialog(std::function<void(const PrintChoices&)> print, QWidget* parent = nullptr);
    ~PrintSelectDialog() override;

    PrintChoices choices() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void printChosen();

    std::function<void(const PrintChoices&)> m_print;
    QPushButton* m_printButton;
    QRadioButton* m_floorAndPart;
    QRadioButton* m_floor;
    QCheckBox* m_memos;
    QRadioButton* m_japanese;
    QRadioButton* m_western;
    KeyPreview* m_keys;
};

} // namespace krm::weldtally
