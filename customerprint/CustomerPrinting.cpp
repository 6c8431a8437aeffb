#include "customerprint/CustomerPrinting.h"

#include "customerprint/CustomerListReport.h"
#include "db/DbError.h"
#include "office/TextNumbers.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"

namespace krm {

namespace {

std::optional<db::Database> openRegistry(QString& failure)
{
    const QString path = QString::fromUtf16(RegistryDbPath);
    const Result<QString> host = winfs::hostPath(path);
    if (!host) {
        failure = host.message();
        return std::nullopt;
    }
    try {
        return db::Database::open(*host);
    } catch (const db::DbError& error) {
        failure = error.text();
        return std::nullopt;
    }
}

QString unreadableCustomers(const db::DbError& error)
{
    return QStringLiteral("取引先を読めません。\r") + error.text();
}

} // namespace

CustomerPrinting::CustomerPrinting(
    Printers& printers, const SettingsStore& settings, MessageBoxes& boxes, PrintProgress& progress)
    : m_selection(printers, readTallyPrinterName(settings))
    , m_boxes(boxes)
    , m_progress(progress)
    , m_keisyou(QStringLiteral("御中"))
{
    m_registry = openRegistry(m_registryFailure);
}

void CustomerPrinting::readRange(const QString& startBox, const QString& endBox)
{
    m_rangeStart = startBox.isEmpty() ? 1 : roundedLeadingNumber(startBox);
    m_rangeEnd = endBox.isEmpty() ? 999 : roundedLeadingNumber(endBox);
}

bool CustomerPrinting::canPrint(const PrinterSurface* printer)
{
    if (!m_registry) {
        m_boxes.inform(QStringLiteral("データベースを開けません。\r%1\r%2")
                           .arg(QString::fromUtf16(RegistryDbPath), m_registryFailure));
        return false;
    }
    if (!printer) {
        m_boxes.inform(QStringLiteral("印刷できるプリンターがありません。"));
        return false;
    }
    return true;
}

void CustomerPrinting::report(const Status& sent)
{
    if (!sent)
        m_boxes.inform(sent.message());
}

void CustomerPrinting::printList(const QString& startBox, const QString& endBox)
{
    readRange(startBox, endBox);
    PrinterSurface* printer = m_selection.selectForA4Report(orientation::Landscape);
    if (canPrint(printer)) {
        try {
            const std::vector<Customer> rows = customersInRange(*m_registry, m_rangeStart, m_rangeEnd);
            report(CustomerListReport(*printer, m_progress, m_boxes).Print_CustomerList(rows));
        } catch (const db::DbError& error) {
            m_boxes.inform(unreadableCustomers(error));
        }
    }
    m_selection.Reset_Printer();
}

void CustomerPrinting::printLabels(
    const QString& startBox, const QString& endBox, const std::array<QString, LabelPlaces>& numberBoxes)
{
    readRange(startBox, endBox);
    bool numbersFilled = false;
    for (int i = 0; i < LabelPlaces; ++i) {
        m_labelNumbers[i] = numberBoxes[i].isEmpty() ? 0 : roundedLeadingNumber(numberBoxes[i]);
        numbersFilled = numbersFilled || !numberBoxes[i].isEmpty();
    }
    const bool byRange = !endBox.isEmpty();
    PrinterSurface* printer = m_selection.selectForA4Report(orientation::Portrait);
    // With nothing asked for, the printer is only selected and put back.
    if ((byRange || numbersFilled) && canPrint(printer)) {
        try {
            bool sent = true;
            if (byRange) {
                const std::vector<Customer> rows = customersInRange(*m_registry, m_rangeStart, m_rangeEnd);
                const Status status
                    = AddressLabelReport(*printer, m_progress, m_boxes, m_keisyou).Print_LabelsByRange(rows);
                report(status);
                sent = status.ok();
            }
            if (sent && numbersFilled) {
                std::array<std::optional<Customer>, LabelPlaces> places;
                for (int i = 0; i < LabelPlaces; ++i) {
                    if (m_labelNumbers[i] != 0)
                        places[i] = customerNumbered(*m_registry, m_labelNumbers[i]);
                }
                report(AddressLabelReport(*printer, m_progress, m_boxes, m_keisyou).Print_LabelsByNumber(places));
            }
        } catch (const db::DbError& error) {
            m_boxes.inform(unreadableCustomers(error));
        }
    }
    m_selection.Reset_Printer();
}

} // namespace krm
