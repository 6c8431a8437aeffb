// Real pages: the printer object on Qt's printing, through a PDF printer of the environment, read back with
// pdfinfo, pdftotext -bbox and pdffonts.

#include "forms/QtPrinterSurface.h"
#include "forms/QtPrinterDevices.h"
#include "platform/WriteFailure.h"
#include "printing/PrinterSelection.h"
#include "tests/support/FaultyDocumentFiles.h"
#include "tests/support/OtherPdfPrint.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/RecordingPrinterSurface.h"
#include "tests/support/RenameStop.h"
#include "tests/support/SmallFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace krm {
namespace {

using namespace krm::testing;

TEST(QtPrinterSurface, AnA4LandscapeReportLandsWhereItWasDrawn)
{
    PdfPrinterEnvironment pdf;
    QtPrinterDevices devices;
    Printers printers(devices);
    PrinterSelection selection(printers, "EPSON VP-4200");
    PrinterSurface* printer = selection.selectForA4Report(orientation::Landscape);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->deviceName(), "EPSON VP-4200");

    printer->setFontName(QStringLiteral("ＭＳ ゴシック"));
    printer->setFontSize(18);
    printer->setFontBold(true);
    printer->setCurrentPosition(6000, 567);
    printer->printLine(QStringLiteral("圧接明細表"));
    printer->setLineWidth(5);
    printer->line(5620, printer->currentY(), 11386.5, printer->currentY());
    printer->setFontBold(false);
    printer->setFontSize(14);
    printer->setCurrentPosition(960, 1380);
    printer->printText(QStringLiteral("工事名"));
    printer->printText(QStringLiteral("  "));
    printer->printLine(QStringLiteral("本町ビル"));
    printer->setFontSize(10);
    const QString total = QStringLiteral("12,345");
    printer->setCurrentPosition(15900 - printer->textWidth(total), 2544);
    printer->printLine(total);
    printer->newPage();
    printer->setCurrentPosition(8300, 11000);
    printer->printLine(QStringLiteral("2"));
    printer->newPage(); // the end follows a page break: no blank third page
    ASSERT_TRUE(printer->endDocument().ok());
    selection.Reset_Printer();

    const QStringList files = pdfFilesIn(pdf.folder());
    ASSERT_EQ(files.size(), 1);
    keepPdf(files[0], QStringLiteral("printer-surface-a4-landscape"));
    const std::vector<PdfPageSize> pages = pdfPageSizes(files[0]);
    ASSERT_EQ(pages.size(), 2u);
    for (const PdfPageSize& page : pages) {
        EXPECT_NEAR(page.width, 841.89, 0.5);
        EXPECT_NEAR(page.height, 595.28, 0.5);
        EXPECT_EQ(page.name, "A4");
    }

    const std::vector<PdfWord> words = pdfWords(files[0]);
    expectWordAt(words, 1, QStringLiteral("圧接明細表"), 6000, 567);
    expectWordAt(words, 1, QStringLiteral("工事名"), 960, 1380);
    expectWordAt(words, 1, QStringLiteral("本町ビル"), 960 + 3 * 280 + 2 * 140, 1380);
    expectWordAt(words, 2, QStringLiteral("2"), 8300, 11000);
    // A number right-aligned by its printed width ends on its right edge.
    const std::vector<PdfWord> number = pdfWordsNamed(words, 1, total);
    ASSERT_EQ(number.size(), 1u);
    EXPECT_NEAR(number[0].xMax, 15900 + PdfPrinterMargin, 2);

    // The programs' font name is printed in the font that stands in for it.
    EXPECT_TRUE(pdfFontNames(files[0]).filter(QStringLiteral("IPAGothic")).size() > 0)
        << "fonts: " << pdfFontNames(files[0]).join(u' ').toStdString();
}

TEST(QtPrinterSurface, EachDocumentIsAFileOfItsOwnInItsPageSize)
{
    PdfPrinterEnvironment pdf;
    QtPrinterDevices devices;
    Printers printers(devices);
    PrinterSurface* printer = printers.current();
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(printer->endDocument().ok()); // nothing drawn: no file

    struct Case {
        qint16 paper;
        qint16 turn;
        double width; // points
        double height;
    } cases[] = {
        { paper::A4, orientation::Portrait, 595.28, 841.89 },
        { paper::A3, orientation::Portrait, 841.89, 1190.55 },
        { paper::B5Jis, orientation::Landscape, 728.5, 515.9 },
        { paper::UserDefined, orientation::Landscape, 600, 400 },
    };
    for (const Case& c : cases) {
        printer->setPaperSize(c.paper);
        printer->setOrientation(c.turn);
        if (c.paper == paper::UserDefined) {
            printer->setPageHeight(8000);
            printer->setPageWidth(12000);
        }
        printer->printLine(); // an empty line opens the job
        ASSERT_TRUE(printer->endDocument().ok());
    }
    const QStringList files = pdfFilesIn(pdf.folder());
    ASSERT_EQ(files.size(), static_cast<qsizetype>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(files[i].endsWith(QStringLiteral("-%1.pdf").arg(i + 1, 4, 10, QLatin1Char('0'))))
            << files[i].toStdString();
        const std::vector<PdfPageSize> pages = pdfPageSizes(files[i]);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].width, cases[i].width, 0.5);
        EXPECT_NEAR(pages[0].height, cases[i].height, 0.5);
    }
}

TEST(QtPrinterSurface, AFolderThatCannotBeMadeFailsTheDocument)
{
    PdfPrinterEnvironment pdf;
    const QString blocked = pdf.folder() + QStringLiteral("/blocked");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QtPrinterSurface printer(QStringLiteral("EPSON VP-4200"), blocked + QStringLiteral("/pdf"));
    printer.printLine(QStringLiteral("1"));
    printer.line(0, 0, 1000, 0);
    const Status status = printer.endDocument();
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.message().startsWith(QStringLiteral("プリンター「EPSON VP-4200」で印刷できませんでした。\r")))
        << status.message().toStdString();
    EXPECT_TRUE(pdfFilesIn(pdf.folder()).isEmpty());

    // The next document after a failed one prints again where it can.
    QtPrinterSurface good(QStringLiteral("PDF"), pdf.folder());
    good.printLine(QStringLiteral("1"));
    EXPECT_TRUE(good.endDocument().ok());
    EXPECT_EQ(pdfFilesIn(pdf.folder()).size(), 1);
}

// A document of a few pages, as a report draws it.
void drawPages(PrinterSurface& printer, int pages)
{
    for (int page = 1; page <= pages; ++page) {
        printer.setFontSize(18);
        printer.setCurrentPosition(6000, 567);
        printer.printLine(QStringLiteral("階 ･ 部 位 別 圧 接 明 細 表"));
        printer.setFontSize(10);
        for (int row = 0; row < 21; ++row) {
            printer.setCurrentPosition(1600, 2544 + 370 * row);
            printer.printLine(QStringLiteral("部位%1 大梁 小梁 柱 壁 スラブ").arg(row));
            printer.line(650, 2789 + 370 * row, 16000, 2789 + 370 * row);
        }
        printer.newPage();
    }
}

QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(QtPrinterSurface, ADocumentNotWrittenWholeFailsAndLeavesNoFile)
{
    struct Case {
        const char* what;
        FaultyDocumentFiles::Limits limits;
    } cases[] = {
        { "the disk fills up after 4 KB", { .bytes = 4096 } },
        { "the disk takes nothing", { .bytes = 0 } },
        { "every write goes through and the end fails", { .bytes = 1 << 30, .failAtCommit = true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PdfPrinterEnvironment pdf;
        FaultyDocumentFiles disk(c.limits);
        QtPrinterSurface printer(QStringLiteral("EPSON VP-4200"), pdf.folder(), disk.opener());
        drawPages(printer, 3);
        const Status status = printer.endDocument();
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(
            status.message().startsWith(QStringLiteral("プリンター「EPSON VP-4200」で印刷できませんでした。\r")))
            << status.message().toStdString();
        EXPECT_TRUE(status.message().contains(DiskFullText)) << status.message().toStdString();
        EXPECT_EQ(1, disk.opened());
        EXPECT_TRUE(printer.lastOutputFile().isEmpty());
        EXPECT_EQ(QStringList(), everythingIn(pdf.folder()));
    }
}

TEST(QtPrinterSurface, ADocumentOnAFullDiskFailsAndLeavesNoFile)
{
    PdfPrinterEnvironment pdf;
    SmallFileSystem small;
    if (!small.mount(pdf.folder(), 16384))
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs the right to mount a tmpfs)";
    ASSERT_TRUE(small.fillLeaving(4096));
    QtPrinterSurface printer(QStringLiteral("EPSON VP-4200"), pdf.folder());
    for (int document = 1; document <= 2; ++document) {
        SCOPED_TRACE(document);
        drawPages(printer, 2);
        const Status status = printer.endDocument();
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(status.message().contains(DiskFullText)) << status.message().toStdString();
        EXPECT_EQ(QStringList { "filler" }, everythingIn(pdf.folder()));
    }
}

TEST(QtPrinterSurface, ANewFileTakesTheNumberAfterTheHighest)
{
    // Files are named after the program: the test's own here. Number 2 was deleted by hand.
    PdfPrinterEnvironment pdf;
    const QString program = QCoreApplication::applicationName();
    for (const QString& name :
        { program + "-0001.pdf", program + "-0003.pdf", QStringLiteral("Other-0009.pdf"), program + "-x.pdf" }) {
        QFile file(pdf.folder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QtPrinterSurface printer(QStringLiteral("EPSON VP-4200"), pdf.folder());
    for (const char* expected : { "-0004.pdf", "-0005.pdf" }) {
        printer.printLine(QStringLiteral("1"));
        ASSERT_TRUE(printer.endDocument().ok());
        EXPECT_EQ(pdf.folder() + u'/' + program + QString::fromLatin1(expected), printer.lastOutputFile());
        EXPECT_TRUE(QFile::exists(printer.lastOutputFile()));
    }
}

TEST(QtPrinterSurface, TwoProgramsPrintingIntoOneFolderAtOnceKeepBothDocuments)
{
    // Two sessions of one program, each its own process: the first has chosen its name and written its
    // document when the second starts, and names it only after the second has finished.
    PdfPrinterEnvironment pdf;
    OtherPdfPrint first;
    ASSERT_TRUE(first.start(QStringLiteral("HALVprt"), pdf.folder(), QStringLiteral("最初の文書"), true));
    OtherPdfPrint second;
    ASSERT_TRUE(second.start(QStringLiteral("HALVprt"), pdf.folder(), QStringLiteral("二番目の文書"), false));
    const QString secondFile = second.finish();
    first.release();
    const QString firstFile = first.finish();

    EXPECT_EQ(pdf.folder() + QStringLiteral("/HALVprt-0001.pdf"), secondFile);
    EXPECT_EQ(pdf.folder() + QStringLiteral("/HALVprt-0002.pdf"), firstFile);
    EXPECT_EQ((QStringList { "HALVprt-0001.pdf", "HALVprt-0002.pdf" }), everythingIn(pdf.folder()));
    struct Expected {
        QString file;
        QString text;
    } expected[] = { { secondFile, QStringLiteral("二番目の文書") }, { firstFile, QStringLiteral("最初の文書") } };
    for (const Expected& document : expected) {
        SCOPED_TRACE(document.file.toStdString());
        ASSERT_EQ(1u, pdfPageSizes(document.file).size());
        expectWordAt(pdfWords(document.file), 1, document.text, 1000, 1000);
    }
}

// Document files that find their name taken when they are about to be named, as when another program printing
// into the folder took it a moment before.
class NameTakenMeanwhile {
public:
    enum class Taker { File, Folder, DanglingLink };
    explicit NameTakenMeanwhile(Taker taker)
        : m_taker(taker)
    {
    }

    DocumentFileOpener opener()
    {
        return [this](const QString& hostPath) -> std::unique_ptr<DocumentFile> {
            return std::make_unique<File>(openDocumentFile(hostPath), m_taker);
        };
    }

private:
    class File final : public DocumentFile {
    public:
        File(std::unique_ptr<DocumentFile> real, Taker taker)
            : m_real(std::move(real))
            , m_taker(taker)
        {
        }

        Result<bool> commitAs(const QString& hostPath) override
        {
            if (!m_taken) {
                m_taken = true;
                take(hostPath);
            }
            return m_real->commitAs(hostPath);
        }

    protected:
        qint64 writeData(const char* data, qint64 size) override { return m_real->write(data, size); }

    private:
        void take(const QString& hostPath) const
        {
            switch (m_taker) {
            case Taker::File: {
                QFile other(hostPath);
                EXPECT_TRUE(other.open(QIODevice::NewOnly));
                other.write("other");
                break;
            }
            case Taker::Folder:
                EXPECT_TRUE(QDir().mkdir(hostPath));
                break;
            case Taker::DanglingLink:
                EXPECT_TRUE(QFile::link(hostPath + QStringLiteral(".gone"), hostPath));
                break;
            }
        }

        std::unique_ptr<DocumentFile> m_real;
        Taker m_taker;
        bool m_taken = false;
    };

    Taker m_taker;
};

TEST(QtPrinterSurface, ANameTakenWhileTheDocumentWasWrittenIsLeftAndTheNextNumberTaken)
{
    struct Case {
        const char* what;
        NameTakenMeanwhile::Taker taker;
        bool twoSteps; // a file system that cannot refuse a taken name in one rename
    } cases[] = {
        { "another document", NameTakenMeanwhile::Taker::File, false },
        { "another document, renames in two steps", NameTakenMeanwhile::Taker::File, true },
        { "a folder", NameTakenMeanwhile::Taker::Folder, false },
        { "a folder, renames in two steps", NameTakenMeanwhile::Taker::Folder, true },
        { "a link to nothing", NameTakenMeanwhile::Taker::DanglingLink, false },
    };
    const QString program = QCoreApplication::applicationName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PdfPrinterEnvironment pdf;
        renameInTwoSteps(c.twoSteps);
        NameTakenMeanwhile taken(c.taker);
        QtPrinterSurface printer(QStringLiteral("EPSON VP-4200"), pdf.folder(), taken.opener());
        drawPages(printer, 2);
        const Status printed = printer.endDocument();
        renameInTwoSteps(false);
        ASSERT_TRUE(printed.ok()) << printed.message().toStdString();
        const QString first = pdf.folder() + u'/' + program + QStringLiteral("-0001.pdf");
        EXPECT_EQ(pdf.folder() + u'/' + program + QStringLiteral("-0002.pdf"), printer.lastOutputFile());
        EXPECT_EQ(2u, pdfPageSizes(printer.lastOutputFile()).size());
        // What took the name is as it was.
        if (c.taker == NameTakenMeanwhile::Taker::File) {
            QFile other(first);
            ASSERT_TRUE(other.open(QIODevice::ReadOnly));
            EXPECT_EQ("other", other.readAll());
        } else if (c.taker == NameTakenMeanwhile::Taker::Folder) {
            EXPECT_TRUE(QFileInfo(first).isDir());
        } else {
            EXPECT_TRUE(QFileInfo(first).isSymLink());
        }
        EXPECT_EQ(2, everythingIn(pdf.folder()).size()) << everythingIn(pdf.folder()).join(u' ').toStdString();
    }
}

TEST(QtPrinterSurface, AFolderUnderTheNextNameIsSteppedOver)
{
    PdfPrinterEnvironment pdf;
    const QString program = QCoreApplication::applicationName();
    QFile(pdf.folder() + u'/' + program + QStringLiteral("-0001.pdf")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir(pdf.folder()).mkdir(program + QStringLiteral("-0002.pdf")));
    QtPrinterSurface printer(QStringLiteral("EPSON VP-4200"), pdf.folder());
    // Every later document prints too, each under a number of its own.
    for (const char* expected : { "-0003.pdf", "-0004.pdf" }) {
        printer.printLine(QStringLiteral("1"));
        const Status printed = printer.endDocument();
        ASSERT_TRUE(printed.ok()) << printed.message().toStdString();
        EXPECT_EQ(pdf.folder() + u'/' + program + QString::fromLatin1(expected), printer.lastOutputFile());
    }
}

TEST(QtPrinterSurface, TextsMeasureAsOnTheRecordingPrinter)
{
    // The tests' recording printer stands in for the real one only while both measure alike.
    QtPrinterSurface real(QStringLiteral("PDF"), QStringLiteral("/nonexistent"));
    RecordingPrinterSurface recording;
    for (const char* text : { "12,345", "合　 計", "取引先　一覧表", "Page：    1", "ＰＨ階", "D19-22" }) {
        for (double points : { 9.0, 10.0, 11.0, 14.0, 18.0, 26.0 }) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(points));
            real.setFontSize(points);
            recording.setFontSize(points);
            const QString s = QString::fromUtf8(text);
            EXPECT_NEAR(real.textWidth(s), recording.textWidth(s), 2 + recording.textWidth(s) * 0.005);
            EXPECT_EQ(real.textHeight(), recording.textHeight());
        }
    }
}

} // namespace
} // namespace krm
