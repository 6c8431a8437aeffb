#include "customerprint/CustomerPicker.h"

#include "db/DbError.h"
#include "office/OfficePaths.h"
#include "office/TextNumbers.h"

#include <algorithm>

namespace krm::customerprint {

QString boxCodeText(qint64 code)
{
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

Status CustomerPicker::load()
{
    const QString path = customerDbPath();
    Result<db::Database> database = openCustomerDatabase(path);
    if (!database) {
        setRows({});
        return Status::failure(database.message());
    }
    try {
        setRows(allCustomerRows(*database));
    } catch (const db::DbError& error) {
        setRows({});
        return Status::failure(unreadableDatabaseText(path, error));
    }
    return Status::success();
}

void CustomerPicker::setRows(db::QueryResult rows)
{
    m_gridRows = std::move(rows);
    m_rows = customersOf(m_gridRows);
    m_current = m_rows.empty() ? -1 : 0;
    m_selected.clear();
}

void CustomerPicker::setCurrentRow(int row)
{
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        m_current = row;
}

bool CustomerPicker::find(qint64 number)
{
    // Find next, then find first.
    const int count = static_cast<int>(m_rows.size());
    for (int row = m_current + 1; row < count; ++row) {
        if (m_rows[row].code == number) {
            m_current = row;
            return true;
        }
    }
    for (int row = 0; row < count; ++row) {
        if (m_rows[row].code == number) {
            m_current = row;
            return true;
        }
    }
    return false;
}

CustomerPicker::EnterResult CustomerPicker::enter(NumberBoxKind kind, int labelIndex, const QString& text)
{
    m_selected.clear();
    const qint32 number = roundedLeadingNumber(text);
    const bool found = find(number);
    EnterResult result;
    switch (kind) {
    case NumberBoxKind::Start:
        if (found) {
            m_current = static_cast<int>(m_rows.size()) - 1;
            result.endBoxText = boxCodeText(m_rows.back().code.value_or(0));
            result.focus = EnterResult::Focus::EndBox;
        }
        break;
    case NumberBoxKind::End:
        if (found)
            result.focus = EnterResult::Focus::LabelButton;
        break;
    case NumberBoxKind::Label:
        if (found || number == 0)
            result.focus = labelIndex >= 11 ? EnterResult::Focus::LabelButton : EnterResult::Focus::NextLabelBox;
        break;
    }
    return result;
}

std::optional<QString> CustomerPicker::move(Move key)
{
    if (m_rows.empty())
        return std::nullopt;
    const int count = static_cast<int>(m_rows.size());
    const int position = m_current + 1;
    switch (key) {
    case Move::Down:
        if (position < count)
            m_current += 1;
        break;
    case Move::PageDown:
        if (position < count - 9)
            m_current += 10;
        break;
    case Move::Up:
        if (position > 1)
            m_current -= 1;
        break;
    case Move::PageUp:
        if (position > 10)
            m_current -= 10;
        break;
    }
    m_selected.dropFirst();
    m_current = std::clamp(m_current, 0, count - 1);
    m_selected.add(m_current);
    return boxCodeText(m_rows[m_current].code.value_or(0));
}

} // namespace krm::customerprint
