#include "customerprint/CustomerPrinting.h"

#include "customerprint/CustomerListReport.h"
#include "db/DbError.h"
#include "office/OfficePaths.h"
#include "office/TextNumbers.h"
#include "platform/MessageBoxes.h"

namespace krm::customerprint {
namespace {

QString unreadableCustomers(const db::DbError& error)
{
    return QStringLiteral("取引先を読めません。\r") + readFailureText(error);
}

} // namespace

CustomerPrinting::CustomerPrinting(
    Printers& printers, const SettingsStore& settings, MessageBoxes& boxes, PrintProgress& progress)
    : m_selection(printers, readTallyPrinterName(settings))
    , m_boxes(boxes)
    , m_progress(progress)
    , m_keisyou(QStringLiteral("御中"))
{
}

void CustomerPrinting::readRange(const QString& startBox, const QString& endBox)
{
    m_rangeStart = startBox.isEmpty() ? 1 : roundedLeadingNumber(startBox);
    m_rangeEnd = endBox.isEmpty() ? 999 : roundedLeadingNumber(endBox);
}

std::optional<db::Database> CustomerPrinting::openForRun(const PrinterSurface* printer)
{
    if (!printer) {
        m_boxes.inform(m_selection.whyNoPrinter());
        return std::nullopt;
    }
    Result<db::Database> registry = openCustomerDatabase(registryDbPath());
    if (!registry) {
        m_boxes.inform(registry.message());
        return std::nullopt;
    }
    return std::move(*registry);
}

bool CustomerPrinting::report(const Status& sent)
{
    if (!sent)
        m_boxes.inform(sent.message());
    return sent.ok();
}

bool CustomerPrinting::printList(const QString& startBox, const QString& endBox)
{
    readRange(startBox, endBox);
    PrinterSurface* printer = m_selection.selectForA4Report(orientation::Landscape);
    bool printed = false;
    if (std::optional<db::Database> registry = openForRun(printer)) {
        try {
            const std::vector<Customer> rows = customersInRange(*registry, m_rangeStart, m_rangeEnd);
            registry->close();
            printed = report(CustomerListReport(*printer, m_progress, m_boxes).Print_CustomerList(rows));
        } catch (const db::DbError& error) {
            m_boxes.inform(unreadableCustomers(error));
        }
    }
    m_selection.Reset_Printer();
    return printed;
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
    std::optional<db::Database> registry;
    if ((byRange || numbersFilled) && (registry = openForRun(printer))) {
        try {
            bool sent = true;
            if (byRange) {
                const std::vector<Customer> rows = customersInRange(*registry, m_rangeStart, m_rangeEnd);
                sent = report(AddressLabelReport(*printer, m_progress, m_boxes, m_keisyou).Print_LabelsByRange(rows));
            }
            if (sent && numbersFilled) {
                std::array<std::optional<Customer>, LabelPlaces> places;
                for (int i = 0; i < LabelPlaces; ++i) {
                    if (m_labelNumbers[i] != 0)
                        places[i] = customerNumbered(*registry, m_labelNumbers[i]);
                }
                report(AddressLabelReport(*printer, m_progress, m_boxes, m_keisyou).Print_LabelsByNumber(places));
            }
        } catch (const db::DbError& error) {
            m_boxes.inform(unreadableCustomers(error));
        }
    }
    m_selection.Reset_Printer();
}

} // namespace krm::customerprint
