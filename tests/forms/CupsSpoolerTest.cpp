// The system's printers through a real spooler of the test's own (PrivateSpooler), one that has hung
// (SilentSpooler) and one that does not run: what the programs are told, and that nothing waits long for it.

#include "forms/CupsSpooler.h"
#include "forms/QtPrinterDevices.h"
#include "forms/QtPrinterSurface.h"
#include "printing/PrinterSelection.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/PrivateSpooler.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SilentSpooler.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace krm {
namespace {

using namespace krm::testing;

// A PDF printer named as the tally printer, and the system's printers of the spooler at that socket.
class SpoolerEnvironment {
public:
    explicit SpoolerEnvironment(const QString& socket)
    {
        m_env.unset("KRM_SYSTEM_PRINTERS");
        m_env.set("CUPS_SERVER", socket);
    }

    PdfPrinterEnvironment pdf;

private:
    ScopedEnvironment m_env; // after pdf: its system printers come back in
};

TEST(CupsSpooler, AServiceThatDoesNotAnswerHoldsNothingUpAndThePdfPrinterPrints)
{
    SilentSpooler silent;
    ASSERT_TRUE(silent.listening());
    SpoolerEnvironment environment(silent.socket());

    const Result<SystemPrinters> read = spoolerPrinters();
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(QStringLiteral("印刷サービスが応答しません。"), read.message());

    QtPrinterDevices devices;
    Printers printers(devices);
    EXPECT_EQ(QStringList { "EPSON VP-4200" }, printers.deviceNames());
    EXPECT_EQ(QStringLiteral("印刷サービスが応答しません。"), printers.serviceStatus().message());

    // The tally printer is the PDF printer: it prints.
    PrinterSelection pdfTally(printers, QStringLiteral("EPSON VP-4200"));
    PrinterSurface* printer = pdfTally.selectForA4Report(orientation::Landscape);
    ASSERT_NE(nullptr, printer);
    printer->setCurrentPosition(1000, 1000);
    printer->printLine(QStringLiteral("印刷"));
    const Status printed = printer->endDocument();
    EXPECT_TRUE(printed.ok()) << printed.message().toStdString();
    pdfTally.Reset_Printer();
    EXPECT_EQ(1, pdfFilesIn(environment.pdf.folder()).size());

    // A tally printer of the system's: nothing to print on, and why.
    PrinterSelection systemTally(printers, QStringLiteral("KRM-TALLY"));
    EXPECT_EQ(nullptr, systemTally.selectForA4Report(orientation::Landscape));
    EXPECT_EQ(QStringLiteral("プリンター「KRM-TALLY」で印刷できません。\r印刷サービスが応答しません。"),
        systemTally.whyNoPrinter());
    systemTally.Reset_Printer();

    // A system printer's document fails within the bound too.
    QtPrinterSurface queue(QStringLiteral("KRM-TALLY"), QString());
    queue.printLine(QStringLiteral("1"));
    const Status sent = queue.endDocument();
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(QStringLiteral("プリンター「KRM-TALLY」で印刷できませんでした。\r印刷サービスが応答しません。"),
        sent.message());
}

TEST(CupsSpooler, AServiceThatDoesNotRunIsSaidToBeNotRunning)
{
    QTemporaryDir dir;
    SpoolerEnvironment environment(dir.filePath(QStringLiteral("cups.sock")));
    EXPECT_EQ(QStringLiteral("印刷サービスが動いていません。"), spoolerPrinters().message());
    QtPrinterDevices devices;
    Printers printers(devices);
    PrinterSelection selection(printers, QStringLiteral("KRM-TALLY"));
    EXPECT_EQ(nullptr, selection.selectForA4Report(orientation::Portrait));
    EXPECT_EQ(QStringLiteral("プリンター「KRM-TALLY」で印刷できません。\r印刷サービスが動いていません。"),
        selection.whyNoPrinter());
}

// A document of a page of text, sent to a queue.
Status printOn(const QString& queue)
{
    QtPrinterSurface printer(queue, QString());
    printer.setFontSize(10);
    for (int row = 0; row < 40; ++row) {
        printer.setCurrentPosition(1000, 1000 + 300 * row);
        printer.printLine(QStringLiteral("取引先 %1 試験建設株式会社 東京都千代田区").arg(row));
    }
    return printer.endDocument();
}

TEST(CupsSpooler, ARefusalIsSaidInJapaneseWithTheReasonCodeAfterIt)
{
    struct Case {
        const char* what;
        qint64 maxRequestBytes;
        bool rejecting;
        QString expected;
    } cases[] = {
        { "a queue that refuses jobs", 0, true,
            QStringLiteral(
                "印刷サービスが印刷を受け付けません: プリンターが印刷を受け付けていません（コード 0x0506）。") },
        { "a spooler that takes small documents only", 2048, false,
            QStringLiteral("文書が大きすぎます（コード 0x0409）。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateSpooler spooler;
        const QString why = spooler.start(c.maxRequestBytes);
        if (!why.isEmpty())
            GTEST_SKIP() << "no spooler of the test's own: " << why.toStdString();
        ASSERT_TRUE(spooler.addQueue(QStringLiteral("KRM-TALLY")));
        if (c.rejecting) {
            ASSERT_TRUE(spooler.rejectJobs(QStringLiteral("KRM-TALLY")));
        }
        ScopedEnvironment env;
        env.set("CUPS_SERVER", spooler.socket());
        const Status sent = printOn(QStringLiteral("KRM-TALLY"));
        ASSERT_FALSE(sent.ok());
        EXPECT_TRUE(sent.message().startsWith(QStringLiteral("プリンター「KRM-TALLY」で印刷できませんでした。\r")))
            << sent.message().toStdString();
        EXPECT_TRUE(sent.message().endsWith(c.expected)) << sent.message().toStdString();
        // Nothing of the spooler's own English.
        EXPECT_FALSE(sent.message().section(u'\r', 1).contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
            << sent.message().toStdString();
    }
}

TEST(CupsSpooler, APageTakesTheBordersOfItsPaperTurnedWithIt)
{
    PrivateSpooler spooler;
    const QString why = spooler.start();
    if (!why.isEmpty())
        GTEST_SKIP() << "no spooler of the test's own: " << why.toStdString();
    // A different border on every side of the upright sheet.
    const PaperBorders borders { .top = 24, .bottom = 30, .left = 6, .right = 9 };
    ASSERT_TRUE(spooler.addBorderedQueue(QStringLiteral("BORDERED"), borders));
    ScopedEnvironment env;
    env.set("CUPS_SERVER", spooler.socket());

    const Result<SpoolerQueue> queue = spoolerQueue(QStringLiteral("BORDERED"));
    ASSERT_TRUE(queue.ok()) << queue.message().toStdString();
    EXPECT_EQ(600, queue->dotsPerInch);
    const PaperBorders a4 = queue->bordersFor(595.28, 841.89);
    EXPECT_NEAR(borders.top, a4.top, 0.1);
    EXPECT_NEAR(borders.bottom, a4.bottom, 0.1);
    EXPECT_NEAR(borders.left, a4.left, 0.1);
    EXPECT_NEAR(borders.right, a4.right, 0.1);

    // Upright, the page's corner is the sheet's; turned a quarter to the left, the page's top lies along the
    // sheet's left edge and its left side along the sheet's bottom.
    struct Case {
        qint16 turn;
        double left; // points from the page's left edge
        double top;
    } cases[] = { { orientation::Portrait, 6, 24 }, { orientation::Landscape, 30, 6 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        QtPrinterSurface printer(QStringLiteral("BORDERED"), QString());
        printer.setOrientation(c.turn);
        printer.setCurrentPosition(0, 0);
        printer.printLine(QStringLiteral("角"));
        const Status sent = printer.endDocument();
        ASSERT_TRUE(sent.ok()) << sent.message().toStdString();
    }
    const QStringList jobs = spooler.documents(QStringLiteral("BORDERED"));
    ASSERT_EQ(2, jobs.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const std::vector<PdfWord> corner = pdfWordsNamed(pdfWords(jobs[static_cast<int>(i)]), 1, QStringLiteral("角"));
        ASSERT_EQ(1u, corner.size());
        EXPECT_NEAR(cases[i].left * 20, corner[0].xMin, 2);
        EXPECT_NEAR(cases[i].top * 20, corner[0].yMin, 2);
    }
}

} // namespace
} // namespace krm
