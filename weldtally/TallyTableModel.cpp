/*
 * Presents the session's grid to Qt views without holding a copy: counts, texts and flags are read
 * from the session on each call, so after the grid is replaced reload() must reset the model.
 * Edits pass through setData into TallySession::commitCount, and since one count also changes
 * totals the whole table is reported changed. Cells are editable only while setEditing(true) is in
 * force.
 */
#include "weldtally/TallyTableModel.h"

#include "weldtally/TallySession.h"
#include "weldtally/WeldKinds.h"

namespace krm::weldtally {

TallyTableModel::TallyTableModel(TallySession& session, QObject* parent)
    : QAbstractTableModel(parent)
    , m_session(session)
{
}

QString TallyTableModel::caption(int column)
{
    switch (column) {
    case tallycol::FloorCode:
        return QStringLiteral("階実データ");
    case tallycol::PartNo:
        return QStringLiteral("部位実データ");
    case tallycol::SizeCode:
        return QStringLiteral("太さ");
    case tallycol::RowTotal:
        return QStringLiteral("合計");
    case tallycol::FloorLabel:
        return QStringLiteral("階");
    case tallycol::PartName:
        return QStringLiteral("部位");
    case tallycol::FloorTotal:
        return QStringLiteral("階合計");
    default:
        // Every column not named above is a weld-kind count column, captioned from its kind.
        return QString::fromUtf16(weldKindOfColumn(column).caption);
    }
}

QString TallyTableModel::cellText(const TallyGrid& grid, int row, int column)
{
    if (column == tallycol::FloorLabel)
        return grid.floorLabel(row);
    if (column == tallycol::PartName)
        return grid.partName(row);
    const qint64 value = grid.number(row, column);
    // Zero shows as an empty cell, so a count set to 0 and an untouched cell look alike.
    return value == 0 ? QString() : countText(value);
}

void TallyTableModel::reload()
{
    // An empty reset is enough: views ask again for the new grid's sizes and cells.
    beginResetModel();
    endResetModel();
}

int TallyTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : m_session.grid.rowCount();
}

int TallyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : tallycol::Count;
}

QVariant TallyTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(m_session.grid, index.row(), index.column());
    case Qt::EditRole:
        // The editor starts from the plain number, which its six-digit mask takes.
        return QString::number(m_session.grid.number(index.row(), index.column()));
    case Qt::TextAlignmentRole: {
        const bool label = index.column() == tallycol::FloorLabel || index.column() == tallycol::PartName;
        // Floor labels and part names are centred; numbers are right-aligned.
        return QVariant::fromValue(Qt::AlignVCenter | (label ? Qt::AlignHCenter : Qt::AlignRight));
    }
    case Qt::FontRole:
        return m_font;
    default:
        return {};
    }
}

QVariant TallyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < tallycol::Count)
        return caption(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TallyTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Rows from totalsRow onward are never editable: with totals row 12, only rows 0 to 11 of the
    // count columns take edits.
    if (m_editing && index.row() < m_session.grid.totalsRow() && index.column() >= tallycol::FirstCount
        && index.column() <= tallycol::LastCount)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TallyTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags are checked again so a call from outside a view cannot write into a total or a
    // label.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!m_session.commitCount(index.row(), index.column(), value.toString()))
        return false;
    // Totals of the row, its floor and the whole tally changed with the cell.
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
    return true;
}

} // namespace krm::weldtally
