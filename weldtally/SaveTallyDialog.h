#pragma once
// SaveFiles "保存", the save dialog of the weld tally: the names of the saved tallies, the name box with a
// proposed date-and-time name, "メモを保存" and the buttons 保存（F1） (the default button) and 終了（ESC）.
// Without saved tallies the list is left out and the dialog is smaller. F1 saves, Esc and F3 close; a double
// click on a listed name puts it into the name box. The dialog closes after a save (accepted).

#include "weldtally/SaveTallyFlow.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace krm {
class KeyPreview;
} // namespace krm

namespace krm::weldtally {

class TallyNameBox;

class SaveTallyDialog : public QDialog, private SaveTallyView {
    Q_OBJECT
public:
    // Reads the saved names; throws db::DbError.
    SaveTallyDialog(
        TallySession& session, MessageBoxes& boxes, const Clock& clock, MemoLines memos, QWidget* parent = nullptr);
    ~SaveTallyDialog() override;

    // SaveButton.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString nameText() const override;
    void setNameText(const QString& text) override;
    void focusName(bool selectAll) override;
    void clearListSelection() override;
    bool memosChecked() const override;
    bool onKey(int key);

    SaveTallyFlow m_flow;
    MemoLines m_memos;
    QLabel* m_nameLabel;
    QListWidget* m_list;
    TallyNameBox* m_name;
    QCheckBox* m_saveMemos;
    QPushButton* m_saveButton;
    QPushButton* m_quitButton;
    KeyPreview* m_keys;
};

} // namespace krm::weldtally
