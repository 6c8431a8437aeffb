/*
 * Builds the saved-tally manager window and turns its buttons, double-clicks and keys into calls
 * on a TallyManagerFlow, which owns the list and shows every message. Each action gathers the
 * selected rows in list order, passes them to the flow, and reacts to the outcome by rebuilding
 * the list, clearing the selection, moving the focus or closing. The m_naming flag switches the
 * window between list mode and naming mode, where the name box is shown and delete and quit are
 * hidden. prepare() must run before the dialog is shown, since nothing fills the list widget until
 * then.
 */
#include "weldtally/TallyManagerDialog.h"

#include "weldtally/TallyNameBox.h"

#include "forms/KeyPreview.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace krm::weldtally {

TallyManagerDialog::TallyManagerDialog(TallySession& session, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_flow(session, boxes)
{
    setObjectName(QStringLiteral("MentFiles"));
    setWindowTitle(QStringLiteral("ファイルの管理"));
    setModal(true);
    setFixedSize(twipsToPixels(10830), twipsToPixels(4920));
    const QFont font = windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    m_guide = makeLabel(this, QStringLiteral("ファイルを選んでください"), 12, Qt::black, false);
    m_guide->setObjectName(QStringLiteral("GuideLabel"));
    m_guide->move(twipsToPixels(360), twipsToPixels(240));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    // Extended selection lets several entries go in one delete; rename turns away more than one
    // through the flow.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setGeometry(twipsRect(240, 840, 10335, 3180));
    m_deleteButton = new QPushButton(QStringLiteral("削除(F1)"), this);
    m_deleteButton->setObjectName(QStringLiteral("DelButton"));
    m_deleteButton->setGeometry(twipsRect(240, 4200, 1600, 495));
    m_renameButton = new QPushButton(QStringLiteral("名前変更(F2)"), this);
    m_renameButton->setObjectName(QStringLiteral("RenameButton"));
    m_renameButton->setGeometry(twipsRect(1920, 4200, 1600, 495));
    m_newName = new TallyNameBox(boxes, this);
    m_newName->setObjectName(QStringLiteral("FileNameText"));
    m_newName->setGeometry(twipsRect(3720, 4200, 6800, 495));
    m_newName->setText(QStringLiteral("新しい名前を入力してください"));
    // Stays hidden until the first press of the rename button; setNaming shows it and hides delete
    // and quit.
    m_newName->hide();
    m_quitButton = new QPushButton(QStringLiteral("終了（ESC）"), this);
    m_quitButton->setObjectName(QStringLiteral("QuiteButton"));
    m_quitButton->setGeometry(twipsRect(9000, 4200, 1600, 495));
    for (QWidget* widget :
        std::initializer_list<QWidget*> { m_list, m_deleteButton, m_renameButton, m_newName, m_quitButton })
        widget->setFont(font);
    setTabOrder(m_renameButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_list);
    setTabOrder(m_list, m_newName);
    setTabOrder(m_newName, m_quitButton);

    connect(m_deleteButton, &QPushButton::clicked, this, &TallyManagerDialog::remove);
    connect(m_renameButton, &QPushButton::clicked, this, &TallyManagerDialog::rename);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Only in naming mode does a double-click copy the entry's name into the box, selected in full
    // so typing replaces it; in list mode it does nothing.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!m_naming)
            return;
        m_newName->setText(item->text());
        m_newName->setFocus(Qt::OtherFocusReason);
        m_newName->selectAll();
    });
    // Modifiers are dropped here, so only the key code reaches onKey.
    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return onKey(key); });
}

TallyManagerDialog::~TallyManagerDialog() = default;

bool TallyManagerDialog::prepare()
{
    // False means nothing is saved and the flow has already warned; the list widget is left empty.
    if (!m_flow.fill())
        return false;
    showList();
    return true;
}

void TallyManagerDialog::remove()
{
    // Example: with rows 0 and 2 selected the flow asks once about several files; Yes deletes both
    // and rebuilds the list, or accepts the dialog when none remain.
    switch (m_flow.remove(selectedRows())) {
    case TallyManagerFlow::DeleteOutcome::NoEntry:
        break;
    case TallyManagerFlow::DeleteOutcome::Declined:
        // Clearing the current row as well means a later rename with nothing selected passes -1,
        // and the flow returns NoEntry.
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        break;
    case TallyManagerFlow::DeleteOutcome::Deleted:
        showList();
        break;
    case TallyManagerFlow::DeleteOutcome::NoneLeft:
        accept();
        break;
    }
}

void TallyManagerDialog::rename()
{
    // First press: the selection is checked before naming mode opens, so two selected entries
    // never open the box.
    if (!m_naming) {
        if (m_flow.refusesSeveral(selectedRows())) {
            m_list->clearSelection();
            return;
        }
        setNaming(true);
        m_newName->setFocus(Qt::OtherFocusReason);
        m_newName->selectAll();
        return;
    }
    // Second press: the flow takes the first selected row, or the current row when none is
    // selected.
    switch (m_flow.rename(selectedRows(), m_list->currentRow(), m_newName->text())) {
    case TallyManagerFlow::RenameOutcome::MoreThanOne:
        m_list->clearSelection();
        break;
    case TallyManagerFlow::RenameOutcome::TooLong:
        // TooLong empties the box so the name is typed again; Refused keeps the text for
        // correction.
        m_newName->clear();
        m_newName->setFocus(Qt::OtherFocusReason);
        break;
    case TallyManagerFlow::RenameOutcome::Refused:
        m_newName->setFocus(Qt::OtherFocusReason);
        break;
    case TallyManagerFlow::RenameOutcome::NoEntry:
        break;
    // Only a successful rename leaves naming mode; every other outcome keeps the box open.
    case TallyManagerFlow::RenameOutcome::Renamed:
        showList();
        setNaming(false);
        break;
    }
}

void TallyManagerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on its parent once it is shown; without a parent the placement is left to
    // Qt.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

std::vector<int> TallyManagerDialog::selectedRows() const
{
    std::vector<int> rows;
    // selectedItems has no guaranteed order, so the rows are sorted: picks of rows 3 then 1 give
    // {1, 3}.
    for (const QListWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TallyManagerDialog::showList()
{
    // Rebuilt from the flow's list after every change; the last entry becomes current, and an
    // empty list gives current row -1.
    m_list->clear();
    m_list->addItems(m_flow.list().names());
    m_list->setCurrentRow(m_list->count() - 1);
}

void TallyManagerDialog::setNaming(bool naming)
{
    // The flag decides whether rename() switches modes or saves, and whether a double-click fills
    // the box.
    m_naming = naming;
    m_newName->setVisible(naming);
    m_renameButton->setText(naming ? QStringLiteral("保存(Ｆ３)") : QStringLiteral("名前変更(F2)"));
    m_deleteButton->setVisible(!naming);
    m_quitButton->setVisible(!naming);
}

bool TallyManagerDialog::onKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F1:
        remove();
        return true;
    case Qt::Key_F2:
    case Qt::Key_F3:
        rename();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the new-name box goes on to the rename button, and a button takes Enter when it has the
        // focus; elsewhere (the dialog has no default button) Enter does nothing.
        if (focusWidget() == m_newName) {
            m_renameButton->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Returning false for a focused button lets Enter reach it and click it; anywhere else
        // Enter is consumed.
        return !qobject_cast<QPushButton*>(focusWidget());
    default:
        return false;
    }
}

} // namespace krm::weldtally
