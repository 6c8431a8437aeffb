#pragma once
// The 60 rows of the editor's row table as the boxes show them: per row the lower bound (から), the upper
// bound (まで) and the stock length (定尺), each the text of its box. Row 0 stands for no row: it is always
// empty. A row is empty when its upper-bound and stock texts are both blank, and takes part in a register
// otherwise.
//
// A stored stock length of 0 (automatic calculation) is shown as a blank stock box; the row remembers that the
// blank stands for it until someone types into that box, so that a loaded row registers again as it was.
//
// Inserting and deleting keep to the 60 rows: an insert never pushes a filled last row off the table.

#include <QString>

#include <array>

namespace krm::stocklength {

inline constexpr int RowCapacity = 60;

enum class RowField { Start, End, Stock };

struct RowTexts {
    QString start;
    QString end;
    QString stock;
    bool automaticStock = false; // a blank stock text shows a stored 0 that nobody has typed over
    bool operator==(const RowTexts&) const = default;
};

class RowTable {
public:
    enum class InsertOutcome {
        Inserted, // a new empty row after the selected one
        NoRoom, // the selected row is the last one: nothing to insert after it
        LastRowFilled, // the last row holds a range or a stock length that the insert would push off
    };

    // Texts of row 0..60 (row 0 is always empty).
    const QString& text(int row, RowField field) const;
    void setText(int row, RowField field, const QString& text);
    const RowTexts& row(int row) const { return m_rows.at(row); }
    void setRow(int row, const RowTexts& texts);

    bool isEmpty(int row) const;
    // The stock box holds a stock length, or its blank stands for a stored 0.
    bool hasStock(int row) const;
    // The stock box was typed into: a blank there is a stock length left out.
    void stockTyped(int row);

    // The three boxes of every row after this one become empty.
    void clearAfter(int row);
    // The lower bound of row 1 becomes "1" when it is blank.
    void fillFirstLowerBound();

    // A new empty row after row selected (0: before row 1); the rows below move down one. The new row's lower
    // bound follows the selected row's upper bound, the moved row below it gets its lower bound again once the
    // new row's upper bound is entered.
    InsertOutcome insertAfter(int selected);
    // Row selected goes; the rows below move up one, its lower bound follows the row above. False when no row
    // is selected.
    bool remove(int selected);

    bool operator==(const RowTable&) const = default;

private:
    // The lower bound that follows an upper bound: one more, "###,##0"; blank when the upper bound is not above 0.
    static QString followingStart(const QString& end);

    std::array<RowTexts, RowCapacity + 1> m_rows;
};

} // namespace krm::stocklength
