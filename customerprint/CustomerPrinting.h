#pragma once
// The program-wide variables of the label printer and what its two print buttons run: the customer list for a
// range of customer numbers, and the address labels by range and by number.
//
// Around every run the tally printer is selected with the report's orientation and A4, also on the printer in
// use when the tally printer is not installed, and the printer in force before is put back afterwards. The
// registry database is opened for each run and closed after it, so a database that was locked or missing a
// moment ago serves the next run. What stops a run is told in one message naming the problem, and the run
// then ends as it would have: no printer, a registry database that does not open, customers that cannot be
// read, a document the printer could not print. Customers are read before a document opens, so a read failure
// leaves no half document.

#include "customerprint/AddressLabelReport.h"
#include "printing/PrinterSelection.h"

#include <QString>

#include <array>
#include <optional>

namespace krm {
class MessageBoxes;
class SettingsStore;
} // namespace krm

namespace krm::customerprint {

class PrintProgress;

class CustomerPrinting {
public:
    // Start-up: TallyPrinterName from the user's settings, Keisyou "御中".
    CustomerPrinting(Printers& printers, const SettingsStore& settings, MessageBoxes& boxes, PrintProgress& progress);

    // KYKlstB: the list for [RangeStart, RangeEnd]; the caller ends the program afterwards. False when a
    // failure stopped it (a range without customers is no failure).
    bool printList(const QString& startBox, const QString& endBox);
    // KYKPrtB: labels by range when the end box holds anything, then by number when a number box does. With
    // neither, nothing is printed and no message is shown.
    void printLabels(
        const QString& startBox, const QString& endBox, const std::array<QString, LabelPlaces>& numberBoxes);

    const QString& keisyou() const { return m_keisyou; }
    void setKeisyou(const QString& honorific) { m_keisyou = honorific; }

    const QString& tallyPrinterName() const { return m_selection.tallyPrinterName(); }
    qint32 rangeStart() const { return m_rangeStart; }
    qint32 rangeEnd() const { return m_rangeEnd; }
    const std::array<qint32, 13>& labelNumbers() const { return m_labelNumbers; }

private:
    // RangeStart and RangeEnd from the boxes: 1 and 999 for empty boxes.
    void readRange(const QString& startBox, const QString& endBox);
    // RegistryDb for one run, when a run can print on the printer selected for it; otherwise the message why
    // not.
    std::optional<db::Database> openForRun(const PrinterSurface* printer);
    bool report(const Status& sent);

    PrinterSelection m_selection;
    MessageBoxes& m_boxes;
    PrintProgress& m_progress;
    qint32 m_rangeStart = 0;
    qint32 m_rangeEnd = 0;
    std::array<qint32, 13> m_labelNumbers {}; // LabelNumbers; places 1 to 12 at indices 0 to 11
    QString m_keisyou; // Keisyou
};

} // namespace krm::customerprint
