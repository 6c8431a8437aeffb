// The marking handlers of the reset window: the number box's keys, the click in the grid and range mode.

#include "db/DbError.h"
#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "office/DatabaseFiles.h"
#include "office/TextNumbers.h"
#include "platform/MessageBoxes.h"
#include "reset/ResetWindow.h"
#include "reset/SelectionFlags.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace krm::reset {
namespace {

const QString SelectionField = QStringLiteral("予備");

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

bool ResetWindow::written(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const db::DbError& error) {
        m_boxes.inform(error.numberedText());
        return false;
    }
}

void ResetWindow::toggleFlagOf(int row)
{
    if (row < 0)
        return;
    const qint64 number = m_picker->model().number(row);
    std::optional<qint64> flag;
    if (written([&] { flag = selection::toggle(m_state.registry(), number); }) && flag)
        m_picker->model().setValue(row, SelectionField, db::Value(*flag));
}

bool ResetWindow::onNumberBoxKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier))
        return true;
    if (isEnter(key) || key == Qt::Key_Left) {
        m_picker->clearHighlightedRows();
        const qint64 number = leadingNumber(m_numberBox->text());
        const bool found = m_picker->locateProject(number);
        if (isEnter(key) && found)
            toggleFlagOf(m_picker->currentRow());
        m_numberBox->selectAll();
        (isEnter(key) ? m_runButton : m_exitButton)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    switch (key) {
    case Qt::Key_Down:
        moveRow(NumberBoxMove::Down);
        return true;
    case Qt::Key_PageDown:
        moveRow(NumberBoxMove::PageDown);
        return true;
    case Qt::Key_Up:
        moveRow(NumberBoxMove::Up);
        return true;
    case Qt::Key_PageUp:
        moveRow(NumberBoxMove::PageUp);
        return true;
    default:
        return false;
    }
}

void ResetWindow::moveRow(NumberBoxMove key)
{
    const RowMove move = rowMoveFor(key, m_picker->model().number(m_picker->currentRow()));
    if (move.fromFirstRow)
        m_picker->setCurrentRow(0);
    m_picker->moveProjectRow(move.delta);
}

void ResetWindow::enterRangeMode()
{
    movePanelControl(m_rangeStartBox, NumberBoxLeft, BoxTop);
    m_rangeStartBox->show();
    m_rangeEndBox->show();
    m_numberBox->hide();
    m_rangeDash->show();
    m_rangeStartBox->setFocus(Qt::OtherFocusReason);
    // The box may have held the focus already (F3 again after marking): its focus step runs all the same.
    rangeStartFocused();
    m_rangeButton->hide();
    m_reset.rangeMode = 1;
    m_runButton->hide();
}

void ResetWindow::rangeStartFocused()
{
    showStatus(QStringLiteral("削除開始工事番号を入力して下さい"));
    setKeyPreview(false);
    m_rangeStartBox->selectAll();
}

bool ResetWindow::onRangeStartKey(QKeyEvent* event)
{
    const int key = event->key();
    if (isEnter(key)) {
        if (acceptsRangeStart(leadingNumber(m_rangeStartBox->text()), m_reset.lastProjectNo)) {
            // After a run the end box may be hidden: it is shown again to take the end number.
            m_rangeEndBox->show();
            m_rangeDash->show();
            m_rangeEndBox->setFocus(Qt::OtherFocusReason);
        } else {
            rangeStartFocused();
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        returnToNormalState();
        return true;
    }
    return false;
}

void ResetWindow::rangeEndFocused()
{
    showStatus(QStringLiteral("削除範囲の終了　工事番号を入力して Enter"));
    setKeyPreview(false);
    m_rangeEndBox->selectAll();
}

bool ResetWindow::onRangeEndKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const qint64 first = leadingNumber(m_rangeStartBox->text());
        const qint64 last = leadingNumber(m_rangeEndBox->text());
        if (acceptsRangeEnd(first, last, m_reset.lastProjectNo))
            markRange(first, last);
        else
            rangeEndFocused();
        return true;
    }
    case Qt::Key_Up:
        m_rangeStartBox->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        returnToNormalState();
        return true;
    default:
        return false;
    }
}

void ResetWindow::markRange(qint64 first, qint64 last)
{
    showStatus(QStringLiteral("選択された工事を削除してよければ、実行"));
    if (!written([&] { selection::markRange(m_state.registry(), first, last); }))
        return;
    if (!loadProjectGrid(*m_picker))
        return;
    // The first row of the range becomes current; a start number without a row gives the next row after it.
    if (!m_picker->locateProject(first)) {
        int row = 0;
        while (row < m_picker->model().rowCount() - 1 && m_picker->model().number(row) < first)
            ++row;
        m_picker->setCurrentRow(row);
    }
    m_grid->setFocus(Qt::OtherFocusReason);
    // The Enter the grid would have been sent: its key handling shows the current row's number.
    m_picker->showCurrentRowNumber();
    setKeyPreview(true);
    movePanelControl(m_runButton, RangeRunButtonLeft, ButtonTop);
    m_runButton->show();
    m_runButton->setFocus(Qt::OtherFocusReason);
}

void ResetWindow::returnToNormalState()
{
    m_rangeStartBox->hide();
    m_rangeDash->hide();
    m_rangeEndBox->hide();
    m_numberBox->show();
    showStatus(QString());
    setKeyPreview(true);
    // At its normal place: shown where range mode put it, 実行(F1) would cover part of 連続削除(F3).
    movePanelControl(m_runButton, RunButtonLeft, ButtonTop);
    m_runButton->show();
    m_rangeButton->show();
    m_reset.rangeMode = 0;
    m_numberBox->setFocus(Qt::OtherFocusReason);
}

} // namespace krm::reset
