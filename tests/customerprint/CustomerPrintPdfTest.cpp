// Real pages of the list and the labels, printed through the PDF printer named as the tally printer and read
// back with pdfinfo and pdftotext -bbox.

#include "customerprint/CustomerPrinting.h"
#include "fixtures/RegistryBuilder.h"
#include "forms/QtPrinterDevices.h"
#include "platform/SettingsStore.h"
#include "tests/customerprint/CustomerPrintTestSupport.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"

#include <gtest/gtest.h>

namespace krm::customerprint {
namespace {

using namespace krm::testing;

// Each test prints to a real PDF file. The PDF printer environment supplies the printer, and every
// CustomerPrinting run gets the same printers, settings, scripted message boxes and recording
// progress.
class CustomerPrintPdfTest : public ::testing::Test {
protected:
    // Customers 1 to count, with every field filled. The postal code is padded to four digits, so
    // customer 1 gets "100-0001", the word the label test looks for.
    void registry(int count)
    {
        std::vector<fixtures::Customer> customers;
        for (int code = 1; code <= count; ++code) {
            customers.push_back({ code, QStringLiteral("見本建設%1").arg(code),
                QStringLiteral("100-%1").arg(code, 4, 10, QLatin1Char('0')),
                QStringLiteral("東京都見本区%1丁目").arg(code), QStringLiteral("見本ビル"), "03-0000-0001",
                "03-0000-0002" });
        }
        fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .customers = customers });
    }

    // The one PDF the run wrote.
    QString printed()
    {
        // Exactly one PDF is expected. If there is none, value(0) returns an empty string, so the
        // later reads fail rather than index past the list.
        const QStringList files = pdfFilesIn(pdf.folder());
        EXPECT_EQ(files.size(), 1);
        return files.value(0);
    }

    // Checks the page count, that each page is named A4, and the orientation, where landscape
    // means wider than tall.
    void expectA4(const QString& file, int pages, bool landscape)
    {
        const std::vector<PdfPageSize> sizes = pdfPageSizes(file);
        // On a wrong count the ASSERT returns from this helper only, so the per-page checks are
        // skipped.
        ASSERT_EQ(static_cast<int>(sizes.size()), pages);
        for (const PdfPageSize& size : sizes) {
            EXPECT_EQ(size.name, "A4");
            EXPECT_EQ(size.width > size.height, landscape);
        }
    }

    TempDriveTree tree;
    PdfPrinterEnvironment pdf;
    QtPrinterDevices devices;
    // Built from devices, so it must be declared after devices; members are constructed in
    // declaration order.
    Printers printers { devices };
    IniSettingsStore settings;
    ScriptedMessageBoxes boxes;
    RecordingPrintProgress progress;
};

TEST_F(CustomerPrintPdfTest, TheListOnA4LandscapePages)
{
    // With 21 customers the rows sit at 2300 + 400 × n, so customer 20 lands at 10300 on page 1.
    // Customer 21 starts page 2 in the first row, at 2700.
    registry(21);
    // Empty start and end boxes print the whole registry.
    CustomerPrinting(printers, settings, boxes, progress).printList("", "");
    const QString file = printed();
    keepPdf(file, QStringLiteral("halvprt-customer-list"));
    expectA4(file, 2, true);
    const std::vector<PdfWord> words = pdfWords(file);
    for (int page : { 1, 2 }) {
        SCOPED_TRACE(page);
        // The column headings are repeated on every page in the heading row at 2300.
        expectWordAt(words, page, QStringLiteral("〒番号"), 5200 + 110, 2300);
        expectWordAt(words, page, QStringLiteral("No"), 200 + 110, 2300);
    }
    expectWordAt(words, 1, QStringLiteral("見本建設1"), 700, 2700);
    // Only the address part before the full-width space is looked for as one word.
    expectWordAt(words, 1, QStringLiteral("東京都見本区1丁目　見本ビル").split(u'　').first(), 6300, 2700);
    expectWordAt(words, 1, QStringLiteral("見本建設20"), 700, 2300 + 400 * 20);
    expectWordAt(words, 2, QStringLiteral("見本建設21"), 700, 2700);
    // The code column right-aligned in three characters of 11 points.
    expectWordAt(words, 1, QStringLiteral("1"), 200 + 2 * 110, 2700);
    // A two-digit code starts one 110-wide character in, against two characters in for a one-digit
    // code.
    expectWordAt(words, 2, QStringLiteral("21"), 200 + 110, 2700);
}

TEST_F(CustomerPrintPdfTest, TheLabelsOnA4PortraitSheets)
{
    // 13 customers fill one sheet of twelve labels and put the thirteenth on a second page.
    registry(13);
    // All number boxes empty, so only the range document is printed.
    std::array<QString, LabelPlaces> numbers;
    CustomerPrinting(printers, settings, boxes, progress).printLabels("001", "013", numbers);
    const QString file = printed();
    keepPdf(file, QStringLiteral("halvprt-address-labels"));
    expectA4(file, 2, false);
    const std::vector<PdfWord> words = pdfWords(file);
    expectWordAt(words, 1, QStringLiteral("100-0001"), 1000 + 100, 1200);
    expectWordAt(words, 1, QStringLiteral("見本建設1御中"), 1000 + 800, 1200 + 1200);
    expectWordAt(words, 1, QStringLiteral("見本建設2御中"), 6000 + 800, 1200 + 1200);
    // The labels run in two columns, at x 1000 and 6000, and in rows 2400 apart from y 1200.
    // Customer 12 is therefore in the right column of the sixth row, at 1200 + 5 × 2400 = 13200.
    expectWordAt(words, 1, QStringLiteral("見本建設12御中"), 6000 + 800, 13200 + 1200);
    expectWordAt(words, 1, QStringLiteral("東京都見本区12丁目"), 6000 + 500, 13200 + 400);
    expectWordAt(words, 2, QStringLiteral("見本建設13御中"), 1000 + 800, 1200 + 1200);
    // The last label ends well inside the sheet's last row of labels (21.2 mm + 6 × 42.3 mm from the top).
    const std::vector<PdfWord> last = pdfWordsNamed(words, 1, QStringLiteral("見本建設12御中"));
    ASSERT_EQ(last.size(), 1u);
    // The bound is 275 mm from the top of the page (21.2 + 253.8), converted at 1440 units per
    // inch: about 15591.
    EXPECT_LT(last[0].yMax, (21.2 + 6 * 42.3) * 1440 / 25.4);
}

} // namespace
} // namespace krm::customerprint
