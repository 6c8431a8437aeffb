#pragma once
// What a printed PDF file holds, read with poppler's tools (pdfinfo, pdftotext -bbox, pdffonts): its pages and
// their sizes, its words with their boxes, its fonts. Positions are in twips from the top-left corner of the
// page, so a test compares them with report positions plus the printer's margin.

#include <QString>
#include <QStringList>

#include <vector>

namespace krm::testing {

struct PdfPageSize {
    double width = 0; // points
    double height = 0;
    QString name; // "A4" as pdfinfo names it, empty when it names none
};

struct PdfWord {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // twips
    QString text;
};

// Page sizes in page order; empty (and the test failed) when pdfinfo cannot read the file.
std::vector<PdfPageSize> pdfPageSizes(const QString& path);
std::vector<PdfWord> pdfWords(const QString& path);
// The words of one page whose text is exactly this.
std::vector<PdfWord> pdfWordsNamed(const std::vector<PdfWord>& words, int page, const QString& text);

// Where the PDF printers' printable area starts: 240 twips in from the paper's edges.
inline constexpr double PdfPrinterMargin = 240;

// A word of that text on the page has its top-left corner within 2 twips of (left, top), a place on the
// printable area of a PDF printer (the nearest such word counts); a test failure otherwise.
void expectWordAt(const std::vector<PdfWord>& words, int page, const QString& text, double left, double top);
QStringList pdfFontNames(const QString& path);

// The PDF files of a folder, sorted by name.
QStringList pdfFilesIn(const QString& folder);

// Copies a PDF under the build folder's pdf/ as name.pdf and prints its path, so that the pages can be looked
// at after the tests.
QString keepPdf(const QString& path, const QString& name);

} // namespace krm::testing
