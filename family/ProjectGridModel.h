#pragma once
// The rows of 工事テーブル as readProjectList reads them (office/ProjectTable.h), shown as the project grid's
// columns: each column names its caption, the field it shows and its width in twips. The rows are a copy, so
// the grid holds no lock on the registry database.

#include "db/QueryResult.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <functional>
#include <vector>

namespace krm {

struct GridColumn {
    QString caption;
    QString field;
    int widthTwips = 0; // 0: the grid's default width
    bool hidden = false; // holds its field but lies beyond the visible area
};

class ProjectGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ProjectGridModel(QObject* parent = nullptr)
        : QAbstractTableModel(parent)
    {
    }

    void setRows(db::QueryResult rows);
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return m_columns; }

    // The value of a field of a row (Null outside the rows or for a field the rows lack).
    db::Value value(int row, const QString& field) const;
    // Shows a value the program has just written into the row's field; outside the rows or for a field the
    // rows lack, nothing changes.
    void setValue(int row, const QString& field, const db::Value& value);
    // 番号 of a row, 0 outside the rows.
    qint64 number(int row) const;
    // The first row whose 番号 equals number at or after from, or -1.
    int findNumber(qint64 number, int from = 0) const;

    // Background colour of a cell by its text (the reset's selection column), or an invalid colour. The
    // background, not the text: a cyan "1" on white could hardly be read.
    std::function<QColor(int column, const QString& text)> cellColour;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    db::QueryResult m_rows;
    std::vector<GridColumn> m_columns;
};

} // namespace krm
