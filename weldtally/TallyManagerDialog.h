#pragma once
// MentFiles "ファイルの管理", the tally manager: the names of the saved tallies (several may be selected), 削除(F1),
// 名前変更(F2), the new-name box and 終了（ESC）. The first press of 名前変更 opens the new-name box over the place
// of 終了 and turns the button into 保存(Ｆ３); the second renames the chosen entry and closes the box again.
// F1 deletes, F2 and F3 rename, Esc closes, in both modes. The dialog closes by itself when a delete leaves no
// saved tally. prepare() is the list fill that decides whether the dialog is shown at all.

#include "weldtally/TallyManagerFlow.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace krm {
class KeyPreview;
} // namespace krm

namespace krm::weldtally {

class TallyNameBox;

class TallyManagerDialog : public QDialog {
    Q_OBJECT
public:
    TallyManagerDialog(TallySession& session, MessageBoxes& boxes, QWidget* parent = nullptr);
    ~TallyManagerDialog() override;

    // The list fill: false, after the warning "過去のデータがありません", when nothing is saved.
    bool prepare();
    void remove(); // DelButton
    void rename(); // RenameButton

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<int> selectedRows() const;
    void showList();
    void setNaming(bool naming);
    bool onKey(int key);

    TallyManagerFlow m_flow;
    bool m_naming = false;
    QLabel* m_guide;
    QListWidget* m_list;
    QPushButton* m_deleteButton;
    QPushButton* m_renameButton;
    TallyNameBox* m_newName;
    QPushButton* m_quitButton;
    KeyPreview* m_keys;
};

} // namespace krm::weldtally
