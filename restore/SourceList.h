#pragma once
// The restore window's list of the backup sets found on a medium: the row store and LastListedRow, the index
// of the last row a scan listed, with the rules by which the source-number box's keys pick a row.
//
// The keys never pick a row beyond LastListedRow, and never one outside the store. A scan starts by emptying
// every row, so no row of an earlier scan outlives a new one.

#include "restore/RowStore.h"

#include <QString>

#include <vector>

namespace krm::restore {

class SourceList {
public:
    RowStore& store() { return m_store; }
    const RowStore& store() const { return m_store; }
    qint16 lastListedRow() const { return m_lastListedRow; }

    // A scan begins: every row empty, nothing listed.
    void clear();
    // Lists one more set in the next row; false (nothing stored) when the store is full. keptFolder: the
    // folder of a set the reset kept ("GENBA001.20261216-171844"), empty for a project's current set.
    bool append(qint16 number, const QString& name, const QString& keptFolder = {});
    int listedCount() const { return m_listed; }
    bool isFull() const { return m_listed >= m_store.rowCount(); }
    // A set the full store has no row for; their count, for the message that the list is not all.
    void leaveOut() { ++m_leftOut; }
    int leftOutCount() const { return m_leftOut; }

    // Enter: the first row whose number equals the box's numeric value (an empty row counts as 0); row 0
    // when that row is not listed or there is none. A listed row that the box's number came from (a kept set
    // the keys moved to) stays when its number is still the box's.
    int rowForEnter(const QString& boxText, int shownRow = -1) const;
    // Left: the box's numeric value taken as a row index, kept within 0 and LastListedRow.
    int rowForLeft(const QString& boxText) const;
    // A row capped at LastListedRow (and kept within the store).
    int cappedRow(int row) const;
    // The row delta rows away from row, through the store's relative bookmark; a move past either end stops
    // at the first or the last row of the store.
    int movedRow(int row, int delta) const;

    QString numberText(int row) const { return m_store.numberText(row); }
    // The kept set a listed row stands for; empty for a current set and for rows not listed.
    QString keptFolder(int row) const;
    // The listed row of the source number: the given row when it is listed with that number (the row the box's
    // number came from), else the first listed row with it; -1 when none.
    int sourceRow(qint64 number, int preferredRow) const;

private:
    RowStore m_store;
    std::vector<QString> m_keptFolders; // by listed row
    int m_listed = 0;
    int m_leftOut = 0;
    qint16 m_lastListedRow = 0;
};

} // namespace krm::restore
