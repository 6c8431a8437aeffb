#pragma once
// Helpers of the label printer's tests: a progress window that records what it was told, and customers made
// in bulk.

#include "customerprint/CustomerRows.h"
#include "customerprint/PrintProgress.h"

#include <QStringList>

#include <vector>

namespace krm::testing {

class RecordingPrintProgress final : public customerprint::PrintProgress {
public:
    void show() override { events << QStringLiteral("show"); }
    void setPage(int page) override { events << QStringLiteral("page %1").arg(page); }
    void close() override { events << QStringLiteral("close"); }

    QStringList events;
};

// A customer with every field, the texts made from its code.
inline customerprint::Customer namedCustomer(qint64 code, const QString& name = QString())
{
    const QString n = QString::number(code);
    return { code, name.isEmpty() ? QStringLiteral("取引先%1").arg(n) : name, QStringLiteral("100-%1").arg(n),
        QStringLiteral("東京都見本区%1丁目").arg(n), QStringLiteral("見本ビル%1階").arg(n),
        QStringLiteral("03-0000-%1").arg(n), QStringLiteral("03-1111-%1").arg(n) };
}

// Customers 1 to count.
inline std::vector<customerprint::Customer> namedCustomers(int count)
{
    std::vector<customerprint::Customer> customers;
    for (int code = 1; code <= count; ++code)
        customers.push_back(namedCustomer(code));
    return customers;
}

} // namespace krm::testing
