#include "weldtally/TallyGridView.h"

#include "weldtally/TallyDisplay.h"
#include "weldtally/TallyGrid.h"
#include "weldtally/TallyTableModel.h"

#include "forms/GridView.h"
#include "forms/UiMetrics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace krm::weldtally {
namespace {

constexpr double ColumnWidthTwips = 1000;
// Left below the last row by the first layout; a loaded tally has none.
constexpr double MarginTwips = 85;

// The editor of a count cell: at most six digits.
class CountDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), editor));
        return editor;
    }
};

void showOnly(QTableView* pane, const std::vector<int>& columns)
{
    for (int column = 0; column < tallycol::Count; ++column)
        pane->setColumnHidden(column, std::find(columns.begin(), columns.end(), column) == columns.end());
}

} // namespace

TallyGridView::TallyGridView(TallyTableModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("VelmoGrid"));
    const QFont cellFont = windowsFont(QStringLiteral("MS ゴシック"), 12);
    const QFont headingFont = windowsFont(QStringLiteral("MS ゴシック"), 12, true);
    m_model->setCellFont(cellFont);
    const int rowHeight = static_cast<int>(std::lround(QFontMetrics(cellFont).height() * 1.2));
    const int headingHeight = static_cast<int>(std::lround(QFontMetrics(headingFont).height() * 1.3));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The grid's height is set from its rows, below what the panes would ask for.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < 3; ++i) {
        auto* pane = new GridView(this);
        pane->setObjectName(QStringLiteral("VelmoGridPane%1").arg(i));
        pane->setModel(model);
        if (i > 0)
            pane->setSelectionModel(m_panes[0]->selectionModel());
        pane->setSelectionMode(QAbstractItemView::SingleSelection);
        pane->setMinimumHeight(1);
        pane->setFont(cellFont);
        pane->verticalHeader()->hide();
        pane->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // The minimum first: the header raises a default below its minimum to it.
        pane->verticalHeader()->setMinimumSectionSize(1);
        pane->verticalHeader()->setDefaultSectionSize(rowHeight);
        pane->horizontalHeader()->setFont(headingFont);
        pane->horizontalHeader()->setFixedHeight(headingHeight);
        pane->horizontalHeader()->setDefaultSectionSize(twipsToPixels(ColumnWidthTwips));
        pane->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        pane->horizontalHeader()->setHighlightSections(false);
        pane->setStyleSheet(QStringLiteral(
            "QHeaderView::section { background-color: #0000FF; color: #FFFFFF; border: 1px solid #8080FF; }"));
        pane->setWordWrap(false);
        pane->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        pane->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tab goes on to the next control, as the grid's Tab does; arrows move between cells.
        pane->setTabKeyNavigation(false);
        m_panes[i] = pane;
        layout->addWidget(pane, i == 1 ? 1 : 0);
    }
    m_panes[1]->setItemDelegate(new CountDelegate(m_panes[1]));
    // Only the middle pane takes the focus: the side panes hold nothing to edit.
    for (QTableView* side : { m_panes[0], m_panes[2] }) {
        side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        side->setFocusPolicy(Qt::NoFocus);
    }
    m_panes[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showOnly(m_panes[0], TallyDisplay::leftColumns());
    showOnly(m_panes[2], TallyDisplay::rightColumns());
    syncVerticalScrolling();
    // Queued: the range changes while the panes are being laid out, which the new height would lay out again.
    connect(m_panes[1]->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TallyGridView::matchHorizontalBars,
        Qt::QueuedConnection);
}

void TallyGridView::syncVerticalScrolling()
{
    // Every pane's bar follows every other's; with the same range in all three, a value stands in all three.
    for (QTableView* from : m_panes) {
        for (QTableView* to : m_panes) {
            if (from != to)
                connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to->verticalScrollBar(),
                    &QScrollBar::setValue);
        }
    }
}

bool TallyGridView::middleShowsHorizontalBar() const
{
    const QScrollBar* bar = m_panes[1]->horizontalScrollBar();
    return bar->maximum() > bar->minimum();
}

void TallyGridView::matchHorizontalBars()
{
    const Qt::ScrollBarPolicy policy = middleShowsHorizontalBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    for (QTableView* side : { m_panes[0], m_panes[2] }) {
        if (side->horizontalScrollBarPolicy() != policy)
            side->setHorizontalScrollBarPolicy(policy);
    }
    setFixedHeight(heightFor(m_shownRows, middleShowsHorizontalBar(), m_margin));
}

void TallyGridView::applyDisplay(const TallyDisplay& display)
{
    // Where the new columns take the middle pane's horizontal bar away, its rows have more room until the grid
    // is lower again, and the scroll position shrinks with that room: it is put back once the room is final.
    const int scrolled = m_panes[1]->verticalScrollBar()->value();
    const int frame = 2 * m_panes[0]->frameWidth();
    const int twoColumns = 2 * twipsToPixels(ColumnWidthTwips) + frame;
    showOnly(m_panes[0], TallyDisplay::leftColumns());
    m_panes[0]->setFixedWidth(twoColumns);
    showOnly(m_panes[1], display.middleShownColumns());
    const bool right = display.hasRightPane();
    m_panes[1]->setVerticalScrollBarPolicy(right ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_panes[2]->setVisible(right);
    if (right) {
        showOnly(m_panes[2], TallyDisplay::rightColumns());
        m_panes[2]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_panes[2]->setFixedWidth(twoColumns + m_panes[2]->verticalScrollBar()->sizeHint().width());
    }
    m_panes[1]->horizontalScrollBar()->setValue(0);
    // The middle pane's range for its new columns now, not at its next layout, and the bars and height with it.
    m_panes[1]->doItemsLayout();
    matchHorizontalBars();
    m_panes[1]->verticalScrollBar()->setValue(scrolled);
}

void TallyGridView::scrollToFirstRow()
{
    for (QTableView* pane : m_panes)
        pane->scrollToTop();
}

void TallyGridView::setEditing(bool editing)
{
    m_model->setEditing(editing);
    // Typing starts an edit after a click; F2, the grid's edit key elsewhere, is the recount here.
    m_panes[1]->setEditTriggers(editing
            ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
            : QAbstractItemView::NoEditTriggers);
    if (editing)
        m_panes[1]->setFocus(Qt::OtherFocusReason);
}

void TallyGridView::scrollRows(int rows)
{
    // The middle pane's bar keeps its range while hidden; the others follow it.
    QScrollBar* bar = m_panes[1]->verticalScrollBar();
    bar->setValue(std::clamp(bar->value() + rows, bar->minimum(), bar->maximum()));
}

int TallyGridView::topRow() const
{
    return m_panes[1]->rowAt(0);
}

int TallyGridView::heightFor(int shownRows, bool horizontalBar, bool margin) const
{
    // What the middle pane draws: its frame, the heading, the rows at their drawn height, the scroll bar.
    const QTableView* middle = m_panes[1];
    return 2 * middle->frameWidth() + middle->horizontalHeader()->height()
        + shownRows * middle->verticalHeader()->defaultSectionSize()
        + (horizontalBar ? middle->horizontalScrollBar()->sizeHint().height() : 0)
        + (margin ? twipsToPixels(MarginTwips) : 0);
}

void TallyGridView::setDataRows(int dataRows, bool margin)
{
    m_shownRows = std::min(dataRows + 1, MaxShownRows);
    m_margin = margin;
    setFixedHeight(heightFor(m_shownRows, middleShowsHorizontalBar(), m_margin));
}

int TallyGridView::tallestHeight() const
{
    return heightFor(MaxShownRows, true, true);
}

QTableView* TallyGridView::pane(int index) const
{
    return m_panes[index];
}

} // namespace krm::weldtally
