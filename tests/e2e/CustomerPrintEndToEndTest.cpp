// HALVprt as a user runs it: started in an X server on the sample office, driven only by keys, printing on the
// PDF printer that stands in for the tally printer.

#include "db/Database.h"
#include "platform/SettingsStore.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/PrivateSpooler.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SilentSpooler.h"
#include "tests/support/SmallFileSystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <functional>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("取引先選択");
const QString ProgramBox = QStringLiteral("^HALVprt$");

// The window's captions and guidance drawn: pixels of their dark blue.
bool showsDarkBlueText(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            if (colour.red() <= 40 && colour.green() <= 40 && colour.blue() >= 100 && colour.blue() <= 160)
                ++count;
        }
    }
    return count >= 200;
}

// Waits until the condition holds; false after a minute.
bool eventually(const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

class CustomerPrintEndToEndTest : public EndToEndTest {
protected:
    // The one PDF file the program printed, once it is complete, kept under the build folder.
    QString printed(const QString& name) { return printedFiles(1, name).value(0); }
    // The PDF files the program printed, once there are that many and all are complete.
    QStringList printedFiles(int count, const QString& name)
    {
        QStringList files;
        const bool done = eventually([&] {
            files = testing::pdfFilesIn(pdf.folder());
            return files.size() == count && std::all_of(files.begin(), files.end(), complete);
        });
        if (!done) {
            ADD_FAILURE() << "not " << count << " complete PDF files in " << pdf.folder().toStdString() << ": "
                          << files.join(u' ').toStdString();
            return {};
        }
        QStringList kept;
        for (int i = 0; i < files.size(); ++i)
            kept << testing::keepPdf(files[i], QStringLiteral("%1-%2").arg(name).arg(i + 1));
        return kept;
    }

    static bool complete(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF");
    }

    // The sample office's customer database held by another program (until ROLLBACK).
    db::Database lockedCustomerDatabase()
    {
        db::Database other = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\Data\\Kyaku.mdb")));
        other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        return other;
    }

    // With the grid's customers, Enter on 003 in the start box moves on to the end box, which takes 031, so F2
    // prints the list of customers 3 to 31 (without them the focus would stay and the list start at 31).
    void expectTheListOfTheGridsCustomers3To31(ProgramUnderTest& program, const QString& window)
    {
        x.type(window, QStringLiteral("003"));
        x.keys(window, { "Return" });
        x.type(window, QStringLiteral("031"));
        x.keys(window, { "F2" });
        ASSERT_TRUE(program.waitForExit());
        EXPECT_EQ(0, program.exitCode()) << program.output().toStdString();
        const QString file = printed(QStringLiteral("e2e-HALVprt-list-of-the-grid"));
        const std::vector<testing::PdfWord> words = testing::pdfWords(file);
        testing::expectWordAt(words, 1, QStringLiteral("架空組"), 700, 2700);
        testing::expectWordAt(words, 2, QStringLiteral("試験重機"), 700, 3100);
    }

    // The PDF printer's folder on a small file system with 4 KB left; false where none can be mounted.
    bool putThePdfFolderOnAFullDisk()
    {
        if (!m_smallDisk.mount(pdf.folder(), 16384))
            return false;
        EXPECT_TRUE(m_smallDisk.fillLeaving(4096));
        return true;
    }
    // The box of a document that did not fit the disk, read and answered.
    void expectTheDocumentDidNotFit(const ProgramUnderTest& program)
    {
        const QString text = x.readAndAnswerBox(program.pid(), ProgramBox, { "Return" });
        EXPECT_TRUE(text.contains(QStringLiteral("プリンター「EPSON VP-4200」で印刷できませんでした。")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ディスクの空き容量が足りません。"))) << text.toStdString();
    }
    // Nothing on the full disk but what filled it: no document, whole or in part, and no work file.
    void expectNoDocumentOnTheFullDisk()
    {
        EXPECT_EQ(QStringList { "filler" },
            QDir(pdf.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // Set before the program starts: it inherits the test's environment.
    testing::PdfPrinterEnvironment pdf;

private:
    testing::SmallFileSystem m_smallDisk; // unmounted before the folder goes
};

TEST_F(CustomerPrintEndToEndTest, ARangeTypedAndF2PrintTheListAndTheProgramEnds)
{
    QString window;
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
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
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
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

TEST_F(CustomerPrintEndToEndTest, EnterOnTheLabelButtonPrintsAndEnterAgainPrintsAgain)
{
    QString window;
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    // Enter in the start box proposes the last customer in the end box; 002 there and Enter moves the focus
    // to 宛名印刷開始, which prints by Enter, and has the focus again after the run.
    x.keys(window, { "Return" });
    x.type(window, QStringLiteral("002"));
    x.keys(window, { "Return" });
    x.keys(window, { "Return" });
    ASSERT_EQ(1, printedFiles(1, QStringLiteral("e2e-HALVprt-enter")).size());
    x.keys(window, { "Return" });
    const QStringList files = printedFiles(2, QStringLiteral("e2e-HALVprt-enter"));
    ASSERT_EQ(2, files.size());
    x.screenshot(window, QStringLiteral("e2e-HALVprt-after-two-enters"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(1u, testing::pdfPageSizes(file).size());
        const std::vector<testing::PdfWord> words = testing::pdfWords(file);
        EXPECT_FALSE(testing::pdfWordsNamed(words, 1, QStringLiteral("取引先")).empty());
    }
    endWithEsc(*program, window);
}

TEST_F(CustomerPrintEndToEndTest, AListThatDoesNotFitTheDiskIsToldAndTheProgramEndsWithAFailure)
{
    if (!putThePdfFolderOnAFullDisk())
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs the right to mount a tmpfs)";
    QString window;
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "F2" });
    expectTheDocumentDidNotFit(*program);
    ASSERT_TRUE(program->waitForExit());
    EXPECT_FALSE(program->crashed()) << program->output().toStdString();
    EXPECT_EQ(1, program->exitCode()) << program->output().toStdString();
    expectNoDocumentOnTheFullDisk();
}

TEST_F(CustomerPrintEndToEndTest, LabelsThatDoNotFitTheDiskAreToldAndTheWindowStays)
{
    if (!putThePdfFolderOnAFullDisk())
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs the right to mount a tmpfs)";
    QString window;
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    const auto expectTold = [&](const char* run) {
        SCOPED_TRACE(run);
        expectTheDocumentDidNotFit(*program);
        EXPECT_TRUE(program->isRunning());
        EXPECT_EQ(QStringList { window }, x.windows(program->pid(), QStringLiteral("^%1$").arg(MainCaption)));
    };
    // Customer 4 in the first number box, F1.
    x.keys(window, { "Tab", "Tab" });
    x.type(window, QStringLiteral("004"));
    x.keys(window, { "F1" });
    expectTold("F1");
    // The range of customers 1 and 2 by Enter on 宛名印刷開始, which has the focus again after the run.
    x.keys(window, { "shift+Tab", "shift+Tab" });
    x.keys(window, { "Return" });
    x.type(window, QStringLiteral("002"));
    x.keys(window, { "Return" });
    x.keys(window, { "Return" });
    expectTold("Enter");
    x.keys(window, { "Return" });
    expectTold("Enter again");
    expectNoDocumentOnTheFullDisk();
    endWithEsc(*program, window);
}

TEST_F(CustomerPrintEndToEndTest, TheWindowIsDrawnBeforeALockedCustomerDatabaseIsWaitedFor)
{
    db::Database other = lockedCustomerDatabase();
    QString window;
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    // The program waits some seconds for the lock; its window is drawn before, and the lock goes as soon as that
    // is seen, so that the program reads the customers without a word.
    QImage picture;
    ASSERT_TRUE(eventually([&] {
        picture = QImage(x.screenshot(window, QStringLiteral("e2e-HALVprt-waiting-for-the-customers")));
        return showsDarkBlueText(picture) || !x.windows(program->pid(), ProgramBox).isEmpty();
    }));
    ASSERT_TRUE(showsDarkBlueText(picture)) << "not drawn before the wait was over";
    ASSERT_TRUE(x.windows(program->pid(), ProgramBox).isEmpty()) << "not drawn before the wait was over";
    other.execute(QStringLiteral("ROLLBACK"));
    expectTheListOfTheGridsCustomers3To31(*program, window);
}

TEST_F(CustomerPrintEndToEndTest, ACustomerDatabaseLockedAtStartIsToldAndTheNextPrintRunReadsIt)
{
    db::Database other = lockedCustomerDatabase();
    QString window;
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    const QString text = x.readAndAnswerBox(program->pid(), ProgramBox, { "Return" });
    EXPECT_TRUE(text.contains(QStringLiteral("データベースを読めません。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("他のプログラムが使用中のため、読み込めません。"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("更新"))) << text.toStdString();
    other.execute(QStringLiteral("ROLLBACK"));
    // F1 with nothing to print reads the grid again.
    x.keys(window, { "F1" });
    expectTheListOfTheGridsCustomers3To31(*program, window);
}

TEST_F(CustomerPrintEndToEndTest, PrintersRemovedAndAddedOnARealSpoolerWhileTheProgramRuns)
{
    testing::PrivateSpooler spooler;
    const QString why = spooler.start();
    if (!why.isEmpty())
        GTEST_SKIP() << "no spooler of the test's own: " << why.toStdString();
    if (!spooler.addQueue(QStringLiteral("KRM-TALLY")))
        GTEST_SKIP() << "the spooler of the test's own takes no queue from this user";
    ASSERT_TRUE(IniSettingsStore()
                    .save(QStringLiteral("Voviz"), QStringLiteral("プリンタ"), QStringLiteral("集計用ドライバ名"),
                        QStringLiteral("KRM-TALLY"))
                    .ok());
    testing::ScopedEnvironment env;
    env.unset("KRM_PDF_PRINTERS");
    env.unset("KRM_SYSTEM_PRINTERS");
    env.set("CUPS_SERVER", spooler.socket());

    QString window;
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = program->pid();
    // Customer 4 in the first number box; each F1 prints its label sheet.
    x.keys(window, { "Tab", "Tab" });
    x.type(window, QStringLiteral("004"));
    auto printLabel = [&] { x.keys(window, { "F1" }); };

    printLabel();
    ASSERT_TRUE(eventually([&] { return spooler.documents(QStringLiteral("KRM-TALLY")).size() == 1; }));
    const QString job = testing::keepPdf(
        spooler.documents(QStringLiteral("KRM-TALLY")).first(), QStringLiteral("e2e-HALVprt-spooled"));
    // The queue prints to the paper's edges (it has no driver that says otherwise): no margin.
    const std::vector<testing::PdfWord> name
        = testing::pdfWordsNamed(testing::pdfWords(job), 1, QStringLiteral("試験建設株式会社御中"));
    ASSERT_EQ(1u, name.size());
    EXPECT_NEAR(1000 + 800, name[0].xMin, 2);
    EXPECT_NEAR(1200 + 1200, name[0].yMin, 2);

    // The only queue removed: nothing left to print on.
    ASSERT_TRUE(spooler.removeQueue(QStringLiteral("KRM-TALLY")));
    printLabel();
    const QString none = x.readAndAnswerBox(pid, ProgramBox, { "Return" });
    EXPECT_TRUE(none.contains(QStringLiteral("印刷できるプリンターがありません。"))) << none.toStdString();

    // Another queue added: the tally printer is not there, the current printer prints.
    ASSERT_TRUE(spooler.addQueue(QStringLiteral("OTHER")));
    printLabel();
    EXPECT_TRUE(eventually([&] { return spooler.documents(QStringLiteral("OTHER")).size() == 1; }));

    // A queue that refuses the job: a failed document, told.
    ASSERT_TRUE(spooler.rejectJobs(QStringLiteral("OTHER")));
    printLabel();
    const QString refused = x.readAndAnswerBox(pid, ProgramBox, { "Return" });
    EXPECT_TRUE(refused.contains(QStringLiteral("プリンター「OTHER」で印刷できませんでした。")))
        << refused.toStdString();
    EXPECT_EQ(1u, spooler.documents(QStringLiteral("OTHER")).size());

    // The tally printer's queue back: found again.
    ASSERT_TRUE(spooler.addQueue(QStringLiteral("KRM-TALLY")));
    printLabel();
    EXPECT_TRUE(eventually([&] { return spooler.documents(QStringLiteral("KRM-TALLY")).size() == 1; }));
    endWithEsc(*program, window);
}

TEST_F(CustomerPrintEndToEndTest, APrintServiceThatDoesNotAnswerHoldsUpNoWindowAndThePdfPrinterPrints)
{
    testing::SilentSpooler silent;
    ASSERT_TRUE(silent.listening());
    testing::ScopedEnvironment env;
    env.unset("KRM_SYSTEM_PRINTERS");
    env.set("CUPS_SERVER", silent.socket());
    auto printLabelOf004 = [&](const QString& window) {
        x.keys(window, { "Tab", "Tab" });
        x.type(window, QStringLiteral("004"));
        x.keys(window, { "F1" });
    };

    // The tally printer is the PDF printer: the window shows and the label prints.
    {
        QString window;
        auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        printLabelOf004(window);
        const QString file = printed(QStringLiteral("e2e-HALVprt-spooler-not-answering"));
        testing::expectWordAt(
            testing::pdfWords(file), 1, QStringLiteral("試験建設株式会社御中"), 1000 + 800, 1200 + 1200);
        endWithEsc(*program, window);
    }

    // A tally printer of the system's: the window shows, and F1 says that the service does not answer.
    ASSERT_TRUE(IniSettingsStore()
                    .save(QStringLiteral("Voviz"), QStringLiteral("プリンタ"), QStringLiteral("集計用ドライバ名"),
                        QStringLiteral("KRM-TALLY"))
                    .ok());
    QString window;
    auto program = start(QStringLiteral("HALVprt"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    printLabelOf004(window);
    const QString text = x.readAndAnswerBox(program->pid(), ProgramBox, { "Return" });
    EXPECT_TRUE(text.contains(QStringLiteral("プリンター「KRM-TALLY」で印刷できません。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("印刷サービスが応答しません。"))) << text.toStdString();
    endWithEsc(*program, window);
    EXPECT_EQ(1, testing::pdfFilesIn(pdf.folder()).size());
}

} // namespace
} // namespace krm::e2e
