/*
 * Turns keyboard events on the row boxes into edits of the RowTable held in m_rows. Each change
 * goes through show, which redraws only the boxes whose text differs. keyTyped reformats a number
 * box before each key and routes Enter to enterInStart, enterInEnd or enterInStock. Those handlers
 * check the box, may ask a question, fill the next row's lower bound and move the focus. insertRow
 * and deleteRow act on the row last recorded by focusEntered, which is 0 before any.
 */
#include "stocklength/RowEntry.h"

#include "platform/MessageBoxes.h"
#include "stocklength/EditorView.h"
#include "stocklength/NumberText.h"
#include "stocklength/RowChecks.h"

#include <utility>

namespace krm::stocklength {

void RowEntry::show(const RowTable& rows)
{
    // m_rows takes the new rows first, and the old ones are kept only for the comparison. Row 0 is
    // never compared, and a change in automaticStock alone is stored without any view call.
    const RowTable shown = std::exchange(m_rows, rows);
    for (int row = 1; row <= RowCapacity; ++row) {
        for (const RowField field : { RowField::Start, RowField::End, RowField::Stock }) {
            if (rows.text(row, field) != shown.text(row, field))
                m_view.showRowText(row, field, rows.text(row, field));
        }
    }
}

void RowEntry::boxEdited(int row, RowField field, const QString& text)
{
    // The box already shows this text, so it is only stored. Typing in a stock box clears
    // automaticStock, after which a blank there is a stock length left out rather than a stored 0.
    m_rows.setText(row, field, text);
    if (field == RowField::Stock)
        m_rows.stockTyped(row);
}

void RowEntry::setText(int row, RowField field, const QString& text)
{
    // Every change made here goes through a copy and show, so at most this one box is redrawn, and
    // only if its text differs.
    RowTable changed = m_rows;
    changed.setText(row, field, text);
    show(changed);
}

bool RowEntry::keyTyped(int row, RowField field, int key, bool hasSelection)
{
    switch (field) {
    case RowField::Start:
        // A lower-bound box takes every key except Enter unchanged and unformatted.
        if (key != KeyEnter)
            return true;
        enterInStart(row);
        return false;
    case RowField::End:
        if (key == KeyEnter) {
            enterInEnd(row);
            return false;
        }
        // Bounds are whole millimetres.
        if (key == '.')
            key = KeyDropped;
        // The text is reformatted before the key lands; with '.' turned into KeyDropped the result
        // is false, so the box does not take it.
        setText(row, field, formatNumberInput(m_rows.text(row, field), hasSelection, key));
        return key != KeyDropped;
    case RowField::Stock:
        if (key == KeyEnter) {
            enterInStock(row);
            return false;
        }
        setText(row, field, formatNumberInput(m_rows.text(row, field), hasSelection, key));
        return true;
    }
    return true;
}

bool RowEntry::askAutomaticEnd(int row)
{
    if (m_boxes.ask(
            m_rows.text(row, RowField::Start) + QStringLiteral("以上の切寸法を自動計算による定尺に設定しますか？"),
            MsgButtons::YesNo, MsgIcon::None, QStringLiteral("設定の終り・確認"))
        != MsgAnswer::Yes)
        return false;
    RowTable changed = m_rows;
    changed.clearAfter(row);
    show(changed);
    return true;
}

void RowEntry::enterInStart(int row)
{
    // Only the first lower bound is typed; the others follow the upper bound above them.
    if (row == 1) {
        if (const std::optional<RowCheckFailure> refused = checkFirstLowerBound(m_rows)) {
            m_boxes.ask(refused->text, MsgButtons::Ok, MsgIcon::Critical, refused->title);
            // Lower-bound boxes are only highlighted, so m_selectedRow does not change.
            markRefused(row, RowField::Start);
            return;
        }
        // checkFirstLowerBound has passed, so wholeLength is dereferenced here; the bound is
        // rewritten in the grouped picture.
        setText(row, RowField::Start, formatNumber(*wholeLength(m_rows.text(row, RowField::Start)), Picture::Grouped));
    }
    m_view.focusRowBox(row, RowField::End);
}

void RowEntry::enterInEnd(int row)
{
    const QString end = trimBlanks(m_rows.text(row, RowField::End));
    // A text that is no number does not stand for 0: it is refused before the question.
    if (const std::optional<RowCheckFailure> refused = checkPlainNumber(m_rows, row, RowField::End)) {
        m_boxes.ask(refused->text, MsgButtons::Ok, MsgIcon::Critical, refused->title);
        focusEntered(row, RowField::End);
        return;
    }
    // No to the question: 0 then stands below the lower bound and is refused as such.
    if (!end.isEmpty() && textBoxValue(end).isZero() && askAutomaticEnd(row))
        return;
    if (textBoxValue(m_rows.text(row, RowField::End)) < textBoxValue(m_rows.text(row, RowField::Start))) {
        m_boxes.ask(
            QStringLiteral("切寸法の「まで」の値は、「から」の値以上でなくてはなりません。\r\r修正して下さい。"),
            MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("切寸法の「まで」の値・エラー"));
        focusEntered(row, RowField::End);
        return;
    }
    RowTable changed = m_rows;
    if (row < RowCapacity) {
        // The next lower bound is this upper bound plus one in the grouped picture, so 1500 gives
        // 1,501. Row RowCapacity has no row below.
        changed.setText(row + 1, RowField::Start,
            formatNumber(
                textBoxValue(m_rows.text(row, RowField::End)) + DecimalNumber::fromInteger(1), Picture::Grouped));
    }
    changed.setText(row, RowField::End, formatNumberInput(m_rows.text(row, RowField::End), false, KeyEnter));
    // The next row's lower bound and this row's reformatted upper bound go out together in one
    // show.
    show(changed);
    m_view.focusRowBox(row, RowField::Stock);
}

void RowEntry::enterInStock(int row)
{
    const QString stock = trimBlanks(m_rows.text(row, RowField::Stock));
    // The trimmed text is written back first, so hasStock below reads what the box now shows.
    setText(row, RowField::Stock, stock);
    // A blank that shows a stored 0 is that 0, as if typed.
    if (!m_rows.hasStock(row)) {
        m_boxes.ask(QStringLiteral("定尺が、入力されていません。\r\r"), MsgButtons::Ok, MsgIcon::Critical,
            QStringLiteral("入力なし"));
        focusEntered(row, RowField::Stock);
        return;
    }
    // A text that is no number is refused as an invalid stock length; it never stands for 0.
    const std::optional<DecimalNumber> metres
        = stock.isEmpty() ? std::optional(DecimalNumber()) : plainNumber(stock, Decimals::Allowed);
    if (metres && metres->isZero()) {
        (void)askAutomaticEnd(row); // either way the entry goes on; Yes has emptied the rows after this one
    } else if (!metres || !validStockTenths(*metres)) {
        m_boxes.ask(QStringLiteral("入力された定尺は、不正です。\r\r修正して下さい。"), MsgButtons::Ok,
            MsgIcon::Critical, QStringLiteral("定尺エラー"));
        focusEntered(row, RowField::Stock);
        return;
    }
    // Shown in its picture before the focus goes on, so that leaving the box gives it its last form ("12.0").
    setText(row, RowField::Stock, formatNumberInput(m_rows.text(row, RowField::Stock), false, KeyEnter));
    // On the last row, the focus moves on only while the register button is enabled.
    if (row < RowCapacity)
        m_view.focusRowBox(row + 1, RowField::End);
    else if (m_registerEnabled())
        m_view.focusRegisterButton();
}

void RowEntry::focusEntered(int row, RowField field)
{
    // Lower-bound boxes never change the selected row, the highlight or the guidance.
    if (field == RowField::Start)
        return;
    m_selectedRow = row;
    m_view.highlightRowBox(row, field);
    m_view.showGuidance(guidance(row, field));
}

void RowEntry::markRefused(int row, RowField field)
{
    if (field == RowField::Start)
        m_view.highlightRowBox(row, field);
    else
        focusEntered(row, field);
}

void RowEntry::focusLeft(int row, RowField field)
{
    switch (field) {
    case RowField::Start:
        break;
    case RowField::End:
        setText(row, field, trimBlanks(m_rows.text(row, field)));
        break;
    case RowField::Stock: {
        // A text that is no number stays as typed, for the register to refuse, instead of showing 0.0.
        const QString stock = trimBlanks(m_rows.text(row, field));
        // An empty box counts as a number here, so it is formatted through textBoxValue like a
        // typed one.
        const bool number = stock.isEmpty() || plainNumber(stock, Decimals::Allowed);
        setText(row, field, number ? formatNumber(textBoxValue(stock), Picture::OneDecimal) : stock);
        break;
    }
    }
}

QString RowEntry::guidance(int row, RowField field) const
{
    // Only upper-bound and stock boxes arrive here through focusEntered, so any other field gets
    // the stock guidance with both bounds.
    if (field == RowField::End)
        return m_rows.text(row, RowField::Start)
            + QStringLiteral("から始まる切寸法の範囲をmm単位で入力して、Enterキーを押して下さい。");
    return m_rows.text(row, RowField::Start) + QStringLiteral(" ～ ") + m_rows.text(row, RowField::End)
        + QStringLiteral(" の範囲での定尺をｍ単位で入力して、Enterキーを押して下さい。　（「.0」は省略可）");
}

void RowEntry::insertRow()
{
    RowTable changed = m_rows;
    // With m_selectedRow 0 the new row goes before row 1. The copy is shown only on Inserted;
    // NoRoom passes silently.
    switch (changed.insertAfter(m_selectedRow)) {
    case RowTable::InsertOutcome::NoRoom:
        return;
    case RowTable::InsertOutcome::LastRowFilled:
        m_boxes.ask(QStringLiteral("最後の行（６０行目）に取合せが入力されていますので、行を挿入できません。\r\r"
                                   "６０行目を削除してから挿入して下さい。"),
            MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("行の挿入"));
        return;
    case RowTable::InsertOutcome::Inserted:
        show(changed);
        m_view.focusRowBox(m_selectedRow + 1, RowField::End);
        return;
    }
}

void RowEntry::deleteRow()
{
    RowTable changed = m_rows;
    // remove returns false when no row is selected. m_selectedRow keeps its number, which now
    // names the row that moved up.
    if (changed.remove(m_selectedRow))
        show(changed);
}

} // namespace krm::stocklength
