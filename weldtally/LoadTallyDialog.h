#pragma once
// LoadFiles "ファイルの読込", the load dialog of the weld tally: the names of the saved tallies (the last one
// selected) and the buttons 読込(Ｆ１) (the default button) and 中止(ESC). F1, Enter and a double click load the
// chosen tally; Esc closes. After a load the dialog closes (accepted) and memos() holds the tally's memo lines.
// prepare() is the list fill that decides whether the dialog is shown at all.

#include "weldtally/LoadTallyFlow.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace krm {
class KeyPreview;
} // namespace krm

namespace krm::weldtally {

class LoadTallyDialog : public QDialog {
    Q_OBJECT
public:
    LoadTallyDialog(TallySession& session, MessageBoxes& boxes, QWidget* parent = nullptr);
    ~LoadTallyDialog() override;

    // The list fill: false, after the warning "過去のデータがありません", when nothing is saved.
    bool prepare();
    // LoadButton.
    void load();
    const MemoLines& memos() const { return m_flow.memos(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showList();
    bool onKey(int key);

    LoadTallyFlow m_flow;
    QListWidget* m_list;
    QPushButton* m_loadButton;
    QPushButton* m_exitButton;
    KeyPreview* m_keys;
};

} // namespace krm::weldtally
