#pragma once
// The rows of a query, read whole into memory: once a query has returned, no statement of it stays open, so
// a grid that shows the rows holds no lock on the file.

#include "db/Value.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace krm::db {

class QueryResult {
public:
    using Row = std::vector<Value>;

    QueryResult() = default;
    QueryResult(QStringList columnNames, std::vector<Row> rows);

    const QStringList& columnNames() const { return m_columnNames; }
    int columnCount() const { return static_cast<int>(m_columnNames.size()); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const std::vector<Row>& rows() const { return m_rows; }

    // Position of a column, found without regard to case as Jet does; -1 when there is none.
    int columnIndex(const QString& name) const;

    // A position outside the result or a column name it does not have throws DbError 3265.
    const Value& at(int row, int column) const;
    const Value& at(int row, const QString& column) const;
    // Changes the copy held here (a grid showing a value it has just written); the file is not touched.
    // Throws as at().
    void set(int row, int column, Value value);

private:
    QStringList m_columnNames;
    std::vector<Row> m_rows;
};

} // namespace krm::db
