#pragma once
// Editing the 60 rows from the keyboard: the reformatting of a number box before each typed key, what Enter does
// in each box (its checks and questions, the next row's lower bound, where the focus goes), the highlighting and
// guidance of the focused box, and inserting and deleting rows. The rows here are what the boxes show; every
// change made here is shown through the view at once.

#include "stocklength/RowTable.h"

#include <functional>

namespace krm {
class MessageBoxes;
}

namespace krm::stocklength {

class EditorView;

class RowEntry {
public:
    // registerEnabled tells whether Enter in the last stock box can move on to the register button.
    RowEntry(EditorView& view, MessageBoxes& boxes, std::function<bool()> registerEnabled)
        : m_view(view)
        , m_boxes(boxes)
        , m_registerEnabled(std::move(registerEnabled))
    {
    }

    const RowTable& rows() const { return m_rows; }
    // Shows these rows, box by box where they differ.
    void show(const RowTable& rows);
    // What the user typed into a box, as the box now holds it.
    void boxEdited(int row, RowField field, const QString& text);

    // A key typed into a box, before it takes effect; false when the box must not take it.
    bool keyTyped(int row, RowField field, int key, bool hasSelection);
    // An upper-bound or stock box got the focus: it becomes the selected row, highlighted, with its guidance.
    void focusEntered(int row, RowField field);
    // A box whose value was refused: its text selected and highlighted (for an upper-bound or stock box, the
    // focus handling above), so that typing replaces it.
    void markRefused(int row, RowField field);
    // The focus went on from a box within the window.
    void focusLeft(int row, RowField field);

    // The row whose upper-bound or stock box last had the focus; 0 before any.
    int selectedRow() const { return m_selectedRow; }

    void insertRow();
    void deleteRow();

private:
    void enterInStart(int row);
    void enterInEnd(int row);
    void enterInStock(int row);
    // The question at an upper bound or stock length of 0; Yes (true) empties every later row.
    bool askAutomaticEnd(int row);
    void setText(int row, RowField field, const QString& text);
    QString guidance(int row, RowField field) const;

    EditorView& m_view;
    MessageBoxes& m_boxes;
    std::function<bool()> m_registerEnabled;
    RowTable m_rows;
    int m_selectedRow = 0;
};

} // namespace krm::stocklength
