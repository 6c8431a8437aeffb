/*
 * Builds the grid options of the backup, restore-target and reset windows, applies them to a
 * QTableView, and binds one grid to one NumberBox. The picker owns the model and watches
 * current-row changes to add highlights. It mirrors clicks and grid keys into the box and, when
 * ownsNumberBoxKeys is set, makes onBoxKey the box's keyDown so that keys in the box drive the
 * grid. Without setupGrid the model has no columns, and refresh reloads rows and clears the
 * highlights.
 */
#include "family/ProjectPicker.h"

#include "family/NumberBox.h"
#include "forms/GridView.h"
#include "forms/UiMetrics.h"
#include "office/ProjectTable.h"
#include "office/TextNumbers.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

namespace krm {

PickerOptions PickerOptions::backup()
{
    PickerOptions options;
    // The third column has no caption and width 0, so it keeps the default width; here it is not
    // hidden.
    options.columns = { { QStringLiteral("No"), QStringLiteral("番号"), 1500 },
        { QStringLiteral("工事名"), QStringLiteral("工事名"), 13250 }, { QString(), QStringLiteral("データパス"), 0 } };
    return options;
}

PickerOptions PickerOptions::restoreTarget()
{
    PickerOptions options = backup();
    // Only the second column is replaced; at() requires it to exist, which backup() provides.
    options.columns.at(1) = { QStringLiteral("ｺﾝﾋﾟｭｰﾀの中の工事名"), QStringLiteral("工事名"), 5600 };
    options.gridDigitsToBox = true;
    return options;
}

PickerOptions PickerOptions::reset()
{
    PickerOptions options;
    options.columns = { { QStringLiteral("No"), QStringLiteral("番号"), 750 },
        { QStringLiteral("工事名"), QStringLiteral("長い工事名"), 13000 },
        { QString(), QStringLiteral("データパス"), 0, true }, { QStringLiteral("選"), QStringLiteral("予備"), 700 } };
    options.headingPoints = 17;
    options.headingBold = false;
    options.ownsNumberBoxKeys = false;
    options.clickFocusesBox = false;
    return options;
}

void applyGridLook(QTableView* grid, const PickerOptions& options)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The highlighted rows are the program's own list; the user's clicks only move the current row.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setFont(windowsFont(options.headingFont, options.headingPoints, options.headingBold));
    grid->setFont(windowsFont(options.cellFont, options.cellPoints));
    grid->horizontalHeader()->setStretchLastSection(false);
    // Row height is the cell font's line height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 6);
    for (int column = 0; column < static_cast<int>(options.columns.size()); ++column) {
        const GridColumn& shown = options.columns.at(static_cast<size_t>(column));
        // A width of 0 keeps the view's default, and columns beyond the options are left alone.
        if (shown.widthTwips > 0)
            grid->setColumnWidth(column, twipsToPixels(shown.widthTwips));
        grid->setColumnHidden(column, shown.hidden);
    }
}

ProjectPicker::ProjectPicker(QTableView* grid, NumberBox* box, PickerOptions options, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_box(box)
    , m_options(std::move(options))
{
    // setModel creates the selection model, so it must come before the currentChanged connection.
    m_grid->setModel(&m_model);
    m_grid->installEventFilter(this);
    if (auto* view = dynamic_cast<GridView*>(m_grid))
        view->setFocusMark(true);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) {
            onCurrentChanged(current.row(), previous.row());
        });
    // The current row is read rather than the clicked index, since the press has already moved it
    // to the clicked cell.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex&) {
        const int row = currentRow();
        showRowNumber(row);
        if (m_options.clickFocusesBox)
            m_box->setFocus(Qt::MouseFocusReason);
        emit gridClicked(row);
    });
    // When the window handles the box's keys itself, keyDown is left untouched.
    if (m_options.ownsNumberBoxKeys)
        m_box->keyDown = [this](QKeyEvent* event) { return onBoxKey(event); };
}

void ProjectPicker::refresh(db::Database& registry)
{
    // The kept row is clamped to the new length, for example row 12 of a list now 10 long becomes
    // row 9; an empty list sets no row.
    const int keep = std::max(currentRow(), 0);
    m_model.setRows(readProjectList(registry));
    // Cleared before setCurrentRow so that the row it makes current is the only highlight
    // afterwards.
    m_highlighted.clear();
    if (m_model.rowCount() > 0)
        setCurrentRow(std::min(keep, m_model.rowCount() - 1));
    applyHighlights();
}

void ProjectPicker::setupGrid()
{
    m_model.setColumns(m_options.columns);
    applyGridLook(m_grid, m_options);
    // Only an unset current row is filled, so a row already chosen stays.
    if (m_model.rowCount() > 0 && currentRow() < 0)
        setCurrentRow(0);
}

int ProjectPicker::currentRow() const
{
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void ProjectPicker::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    // The current column is kept but clamped to the model; an invalid index gives column 0, and
    // column 3 on a two-column model gives 1.
    const int column = std::max(m_grid->currentIndex().column(), 0);
    m_grid->setCurrentIndex(m_model.index(row, std::min(column, std::max(m_model.columnCount() - 1, 0))));
    m_grid->scrollTo(m_grid->currentIndex());
}

void ProjectPicker::clearHighlightedRows()
{
    m_highlighted.clear();
    applyHighlights();
}

bool ProjectPicker::locateProject(qint64 number)
{
    // The second pass from row 0 covers the rows above the current one.
    int row = m_model.findNumber(number, std::max(currentRow(), 0));
    if (row < 0)
        row = m_model.findNumber(number, 0);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

void ProjectPicker::moveProjectRow(int delta)
{
    if (m_model.rowCount() == 0)
        return;
    // The target is clamped to the ends, for example current row 3 with delta -15 gives 0, and no
    // current row with delta 1 gives 0.
    const int target = std::clamp(currentRow() + delta, 0, m_model.rowCount() - 1);
    setCurrentRow(target);
    m_highlighted.dropFirst();
    // This runs even when the row did not change at an end, after setCurrentRow's own
    // currentChanged highlight.
    addHighlight(currentRow());
    showRowNumber(currentRow());
}

void ProjectPicker::onCurrentChanged(int row, int previousRow)
{
    // The previous row is -1 after a reset; the same row again, as on a column move, adds nothing.
    if (row >= 0 && row != previousRow)
        addHighlight(row);
}

void ProjectPicker::addHighlight(int row)
{
    m_highlighted.add(row);
    applyHighlights();
}

void ProjectPicker::applyHighlights()
{
    showHighlightedRows(m_grid, m_highlighted);
}

void ProjectPicker::showRowNumber(int row)
{
    if (row < 0)
        return;
    // The text is selected so that the next digit typed replaces it.
    m_box->setText(QString::number(m_model.number(row)));
    m_box->selectAll();
}

bool ProjectPicker::onBoxKey(QKeyEvent* event)
{
    const int key = event->key();
    // Returning true skips NumberBox's own filters, so Shift+Insert is dropped here; otherwise a
    // digits box would pass it to QLineEdit, which pastes.
    if (key == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier))
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
        clearHighlightedRows();
        locateProject(leadingNumber(m_box->text()));
        m_box->selectAll();
        // Left goes to leftTarget and both Enter keys to enterTarget; a null target, unset or
        // destroyed, leaves the focus in the box.
        if (QWidget* target = key == Qt::Key_Left ? leftTarget.data() : enterTarget.data())
            target->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Down:
        moveProjectRow(1);
        return true;
    case Qt::Key_Up:
        moveProjectRow(-1);
        return true;
    case Qt::Key_PageDown:
        moveProjectRow(15);
        return true;
    case Qt::Key_PageUp:
        moveProjectRow(-15);
        return true;
    default:
        // Any other key goes on to NumberBox's own filters.
        return false;
    }
}

bool ProjectPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A number typed in the grid is typed into the box, which takes the focus from its first digit.
        const QString typed = key->text();
        // Only a single ASCII digit without Ctrl or Alt moves to the box; a non-ASCII digit, which
        // isDigit also accepts, stays in the grid.
        if (m_options.gridDigitsToBox && typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 0x80
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The focus moves first, so the box's focus selection works on the old text, and
            // setText then replaces it with just the digit.
            m_box->setFocus(Qt::OtherFocusReason);
            m_box->setText(typed);
            m_box->setCursorPosition(static_cast<int>(typed.size()));
            return true;
        }
        // This runs for every other key before the grid moves it, so the number is that of the row
        // current when the key arrives.
        showCurrentRowNumber();
        // Left and Right are consumed after the number is shown; every other key still reaches the
        // grid.
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace krm
