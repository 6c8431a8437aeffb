// HALVprt as a user runs it: started in an X server on the sample office, driven only by keys, printing on the
// PDF printer that stands in for the tally printer.

#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PdfPrinterEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace krm::e2e {
namespace {

const QString kMainCaption = QStringLiteral("取引先選択");

class CustomerPrintEndToEndTest : public EndToEndTest {
protected:
    // The one PDF file the program printed, once it is complete, kept under the build folder.
    QString printed(const QString& name)
    {
        QElapsedTimer waited;
        waited.start();
        QStringList files;
        while (waited.elapsed() < 60000) {
            files = testing::pdfFilesIn(pdf.folder());
            if (files.size() == 1 && complete(files.first()))
                return testing::keepPdf(files.first(), name);
            QThread::msleep(100);
        }
        ADD_FAILURE() << "no complete PDF file in " << pdf.folder().toStdString() << ": "
                      << files.join(u' ').toStdString();
        return QString();
    }

    static bool complete(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF");
    }

    // Set before the program starts: it inherits the test's environment.
    testing::PdfPrinterEnvironment pdf;
};

TEST_F(CustomerPrintEndToEndTest, ARangeTypedAndF2PrintTheListAndTheProgramEnds)
{
    QString window;
    auto program = start(QStringLiteral("HALVprt"), kMainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(window, QStringLiteral("e2e-HALVprt"));
    // The start box has the focus with its 001 selected. Enter on 003 proposes the last customer in the end
    // box, which takes the focus with its text selected; 031 replaces it.
    x.type(window, QStringLiteral("003"));
    x.keys(window, { "Return" });
    x.type(window, QStringLiteral("031"));
    x.keys(window, { "F2" });
    ASSERT_TRUE(program->waitForExit());
    EXPECT_FALSE(program->crashed()) << program->output().toStdString();
    EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();

    // Customers 3 to 22, 30 and 31 of the sample office: twenty rows on page 1, two on page 2.
    const QString file = printed(QStringLiteral("e2e-HALVprt-list"));
    const std::vector<testing::PdfPageSize> pages = testing::pdfPageSizes(file);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].name, "A4");
    EXPECT_GT(pages[0].width, pages[0].height);
    const std::vector<testing::PdfWord> words = testing::pdfWords(file);
    testing::expectWordAt(words, 1, QStringLiteral("架空組"), 700, 2700);
    testing::expectWordAt(words, 2, QStringLiteral("架空コンクリート"), 700, 2700);
    testing::expectWordAt(words, 2, QStringLiteral("試験重機"), 700, 3100);
}

TEST_F(CustomerPrintEndToEndTest, ANumberTypedAndF1PrintItsLabelAndTheWindowStays)
{
    QString window;
    auto program = start(QStringLiteral("HALVprt"), kMainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    // Tab past the end box to the first number box; 004 there, F1, then Esc ends the program.
    x.keys(window, { "Tab", "Tab" });
    x.type(window, QStringLiteral("004"));
    x.keys(window, { "F1" });
    const QString file = printed(QStringLiteral("e2e-HALVprt-labels"));
    const std::vector<testing::PdfPageSize> pages = testing::pdfPageSizes(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(pages[0].width, pages[0].height);
    testing::expectWordAt(testing::pdfWords(file), 1, QStringLiteral("試験建設株式会社御中"), 1000 + 800, 1200 + 1200);
    endWithEsc(*program, window);
}

} // namespace
} // namespace krm::e2e
