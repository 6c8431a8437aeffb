#pragma once
// The program-wide variables of the label printer and what its two print buttons run: the customer list for a
// range of customer numbers, and the address labels by range and by number.
//
// Around every run the tally printer is selected with the report's orientation and A4, also on the printer in
// use when the tally printer is not installed, and the printer in force before is put back afterwards. What
// stops a run is told in one message naming the problem, and the run then ends as it would have: no printer,
// a registry database that did not open at start-up, customers that cannot be read, a document the printer
// could not print. Customers are read before a document opens, so a read failure leaves no half document.

#include "customerprint/AddressLabelReport.h"
#include "office/FamilyState.h"
#include "printing/PrinterSelection.h"

#include <QString>

#include <array>
#include <optional>

namespace krm {

class MessageBoxes;
class PrintProgress;
class SettingsStore;

class CustomerPrinting {
public:
    // Start-up: TallyPrinterName from the user's settings, RegistryDb (\KRM\DATA\BEXLIN.MDB on the current
    // drive) opened, Keisyou "御中". A registry that does not open is kept quiet until a run needs it.
    CustomerPrinting(Printers& printers, const SettingsStore& settings, MessageBoxes& boxes, PrintProgress& progress);

    // KYKlstB: the list for [RangeStart, RangeEnd]; the caller ends the program afterwards.
    void printList(const QString& startBox, const QString& endBox);
    // KYKPrtB: labels by range when the end box holds anything, then by number when a number box does. With
    // neither, nothing is printed and no message is shown.
    void printLabels(
        const QString& startBox, const QString& endBox, const std::array<QString, LabelPlaces>& numberBoxes);

    const QString& keisyou() const { return m_keisyou; }
    void setKeisyou(const QString& honorific) { m_keisyou = honorific; }

    const QString& tallyPrinterName() const { return m_selection.tallyPrinterName(); }
    bool registryOpen() const { return m_registry.has_value(); }
    qint32 rangeStart() const { return m_rangeStart; }
    qint32 rangeEnd() const { return m_rangeEnd; }
    const std::array<qint32, 13>& labelNumbers() const { return m_labelNumbers; }

private:
    // RangeStart and RangeEnd from the boxes: 1 and 999 for empty boxes.
    void readRange(const QString& startBox, const QString& endBox);
    // True when a run can print on the printer selected for it; otherwise the message why not.
    bool canPrint(const PrinterSurface* printer);
    void report(const Status& sent);

    PrinterSelection m_selection;
    MessageBoxes& m_boxes;
    PrintProgress& m_progress;
    std::optional<db::Database> m_registry; // RegistryDb
    QString m_registryFailure;
    qint32 m_rangeStart = 0;
    qint32 m_rangeEnd = 0;
    std::array<qint32, 13> m_labelNumbers {}; // LabelNumbers; places 1 to 12 at indices 0 to 11
    QString m_keisyou; // Keisyou
};

} // namespace krm
