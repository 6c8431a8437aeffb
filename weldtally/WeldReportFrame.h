#pragma once
// The page frame both weld lists print on (A4 landscape, twips from the printable area's top-left corner, the
// font "ＭＳ ゴシック"): the header with the title, the project name, the report date and the own company name,
// the ruled table head with the captions of the weld kinds, and the table's vertical rules with the memo lines
// under it. The report state is what the frame and the lists share while a list prints.
//
// Table geometry: left border 650, floor / part separator 1400, weld-kind column k (1..12) from 1970 + 920k to
// 2890 + 920k, its caption at 3220 + 920(k-1) (200 less for a 6-character caption) and its counts ending at
// 3620 + 920(k-1); row / floor total separator 14965, right border 16000. Top rule 1985, caption line 2084,
// first row 2444.

#include "weldtally/WeldReportSource.h"

#include <QString>

#include <vector>

namespace krm {
class PrinterSurface;
} // namespace krm

namespace krm::weldtally {

// The report state, kept from one report to the next; Print_FirstPageHeader sets again all the frame needs.
struct WeldReportState {
    int ThinLine = 0; // 3
    int MediumLine = 0; // 5: the header's underlines
    int ThickLine = 0; // 10: the table's border and the floor rules
    double PrintY = 0; // the top of the current table row
    double HeaderRuleY = 0;
    double TableBottomY = 0; // the lowest rule of the table so far
    double LastRowBottomY = 0; // the rule under the last data row
    double FirstColumnX = 0; // 3220
    double PrintRowHeight = 0; // 370
    int PageNo = 0;
    int RowsPerPage = 0;
    bool SplitColumns = false; // the weld kinds are printed in two passes
    int LastPass = 0;
    int LastPrintedColumn = 0; // the last kind of the first pass
};

class WeldReportFrame {
public:
    WeldReportFrame(
        PrinterSurface& printer, WeldReportState& state, const WeldReportSource& source, const PrintChoices& choices);

    // The header of the first page of a pass; the captions start at grid column afterColumn + 1.
    void Print_FirstPageHeader(const QString& title, int afterColumn);
    // The header of a continuation page, right after a new page; the captions start at firstColumn.
    void Print_PageHeader(const QString& title, int firstColumn);
    // The vertical rules down to TableBottomY and, when chosen, the memo lines. rowIndex at the totals row
    // ends the floor / part separator at LastRowBottomY; floorTotalRule 1 draws the row / floor total rule.
    void Print_TableRules(int rowIndex, int floorTotalRule);

    // The count columns 3..25 whose totals-row count is not 0.
    std::vector<int> inUseColumns() const;
    // The count columns a pass prints, in column order: under options 0 and 2 the in-use columns, the first
    // twelve in pass 0 (LastPrintedColumn becomes the twelfth) and the rest in pass 1; under option 1 the
    // columns the grid shows. Decides SplitColumns and LastPass when called for pass 0.
    std::vector<int> passColumns(int pass);
    bool showsInUseColumns() const { return m_source.displayOption != 1; }

    // The right edge of the counts of weld-kind position k (from 1).
    double countRight(int k) const { return m_state.FirstColumnX + 920 * (k - 1) + 400; }
    // A text at a place (its top-left corner), or ending at a right edge, on a line of its own.
    void printAt(double x, double y, const QString& text);
    void printRightAligned(double right, double y, const QString& text);
    // The page number at (8300, 11000) in 10 points; PageNo goes on by one.
    void printPageNumber();

    PrinterSurface& printer() { return m_printer; }
    WeldReportState& state() { return m_state; }
    const WeldReportSource& source() const { return m_source; }
    const TallyGrid& grid() const { return *m_source.grid; }

private:
    void printHeader(const QString& title, int captionStart, int longNameThreshold);
    void printProjectName(int longNameThreshold);
    void printDate();
    void printCaptions(int start);

    PrinterSurface& m_printer;
    WeldReportState& m_state;
    const WeldReportSource& m_source;
    const PrintChoices& m_choices;
};

// Half-width letters, digits, signs and blanks in their full-width forms ("PH階" gives "ＰＨ階").
QString toFullWidth(const QString& text);

} // namespace krm::weldtally
