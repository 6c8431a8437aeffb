#pragma once
// The tally grid as a table model: 30 columns with the grid's captions, one row per grid row (the totals row
// last). A cell shows its number as "#,##0", 0 as an empty cell, and the labels and part names as they are.
// While editing is on, the count cells of the data rows take a committed text (TallySession::commitCount);
// the totals row and every other column never do.

#include <QAbstractTableModel>
#include <QFont>

namespace krm::weldtally {

class TallySession;

class TallyTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TallyTableModel(TallySession& session, QObject* parent = nullptr);

    // The caption of a grid column: "階実データ", "部位実データ", "太さ", "D19" .. "D51", "合計", "階", "部位",
    // "階合計".
    static QString caption(int column);
    // The text a cell shows.
    static QString cellText(const class TallyGrid& grid, int row, int column);

    // The grid was replaced (a recount or a load): every view reads it again.
    void reload();
    void setEditing(bool editing) { m_editing = editing; }
    void setCellFont(const QFont& font) { m_font = font; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    TallySession& m_session;
    bool m_editing = false;
    QFont m_font;
};

} // namespace krm::weldtally
