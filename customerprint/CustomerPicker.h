#pragma once
// The customers of the selection window's grid (T_取引先 of the customer database c:\KRM\Data\Kyaku.mdb, in its
// stored order), the grid's current row and its set of selected rows, and the key rules of the number boxes:
// Enter looks the typed number up, the arrow and page keys walk the rows and write the current customer's
// number into the box.
//
// The arrow and page keys are guarded by the current row's position (not its customer number), so gaps in
// the numbering never make rows unreachable. Numbers are written with at least three digits and never cut.

#include "customerprint/CustomerRows.h"
#include "platform/HighlightedRows.h"
#include "platform/Result.h"

#include <QString>

#include <optional>
#include <vector>

namespace krm::customerprint {

// The three kinds of number box: SKYKtxt, EKYKtxt and the twelve KKYKtxt.
enum class NumberBoxKind { Start, End, Label };

class CustomerPicker {
public:
    // Reads the customer database whole; on failure the grid stays empty and the failure names the file.
    Status load();
    void setRows(db::QueryResult rows);

    // The rows as read, for the grid, and as customers.
    const db::QueryResult& gridRows() const { return m_gridRows; }
    const std::vector<Customer>& rows() const { return m_rows; }
    // -1 when there is no row.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    const HighlightedRows& selectedRows() const { return m_selected; }

    struct EnterResult {
        enum class Focus { Stay, EndBox, NextLabelBox, LabelButton };
        Focus focus = Focus::Stay;
        std::optional<QString> endBoxText; // the start box proposes the last customer
    };
    // Enter in a box (labelIndex 0 to 11 for KKYKtxt): the selected rows are emptied and the customer with the
    // box's number becomes current, searched from the row after the current one, then from the first.
    EnterResult enter(NumberBoxKind kind, int labelIndex, const QString& text);

    enum class Move { Down, Up, PageDown, PageUp };
    // The current row moves (Down and Up by one, PageDown and PageUp by ten, only where that many rows are
    // left), then it is the one selected row; the text for the box that took the key. None without rows.
    std::optional<QString> move(Move key);

private:
    bool find(qint64 number);

    db::QueryResult m_gridRows;
    std::vector<Customer> m_rows;
    int m_current = -1;
    HighlightedRows m_selected;
};

// A customer number as the boxes show it: "007", "123", "1234".
QString boxCodeText(qint64 code);

} // namespace krm::customerprint
