// The two print buttons' runs on a registry of customers: the range the boxes give, the printer selected and
// put back, the documents, and one message for each thing that stops a run.

#include "customerprint/CustomerPrinting.h"
#include "db/Database.h"
#include "fixtures/RegistryBuilder.h"
#include "forms/QtPrinterDevices.h"
#include "platform/SettingsStore.h"
#include "tests/customerprint/CustomerPrintTestSupport.h"
#include "tests/support/FaultyDocumentFiles.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/RecordingPrinterDevices.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/SystemPrinterEnvironment.h"
#include "tests/support/TempDriveTree.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace krm::customerprint {
namespace {

using namespace krm::testing;

using Boxes = std::array<QString, LabelPlaces>;

class CustomerPrintingTest : public ::testing::Test {
protected:
    CustomerPrintingTest() { devices.setStartSettings("Office", { paper::B5Jis, orientation::Portrait, 0, 0 }); }

    // The registry with customers 1 to count (and whatever else is asked for).
    void registry(int count, std::vector<fixtures::Customer> more = {})
    {
        std::vector<fixtures::Customer> customers;
        for (int code = 1; code <= count; ++code)
            customers.push_back({ code, QStringLiteral("取引先%1").arg(code), "100-0001", "東京都", "", "03", "03" });
        customers.insert(customers.end(), more.begin(), more.end());
        fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .customers = customers });
    }

    CustomerPrinting& started()
    {
        printing = std::make_unique<CustomerPrinting>(printers, settings, boxes, progress);
        return *printing;
    }

    RecordingPrinterSurface* tally() { return devices.surface("EPSON VP-4200"); }
    QString officePage() { return RecordingPrinterSurface::describe(devices.surface("Office")->pageSettings()); }
    // The customer names a document printed, in order.
    QStringList names(RecordingPrinterSurface* printer, int document)
    {
        QStringList found;
        for (const PrintedPage& page : printer->documents()[document - 1].pages) {
            for (const PrintedText& text : page.texts) {
                if (text.text.startsWith(QStringLiteral("取引先")) && text.text != QStringLiteral("取引先　一覧表")
                    && text.text != QStringLiteral("取引先　宛名一覧"))
                    found << text.text;
            }
        }
        return found;
    }

    TempDriveTree tree;
    SystemPrinterEnvironment printerEnvironment; // before printers, which reads it
    IniSettingsStore settings;
    ScriptedMessageBoxes boxes;
    RecordingPrintProgress progress;
    RecordingPrinterDevices devices { { "Office", "EPSON VP-4200" }, "Office" };
    Printers printers { devices };
    std::unique_ptr<CustomerPrinting> printing;
};

TEST_F(CustomerPrintingTest, TheListCoversTheRangeOfTheBoxes)
{
    registry(12, { { 500, "取引先500" }, { 999, "取引先999" }, { 1000, "取引先1000" } });
    struct Case {
        const char* start;
        const char* end;
        qint32 first;
        qint32 last;
        int printed; // customers
    } cases[] = {
        { "001", "", 1, 999, 14 },
        { "", "", 1, 999, 14 },
        { "005", "009", 5, 9, 5 },
        { "10", "1000", 10, 1000, 6 },
        { "2.5", " 1 2", 2, 12, 11 },
    };
    int document = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        CustomerPrinting& run = started();
        run.printList(QString::fromUtf8(c.start), QString::fromUtf8(c.end));
        EXPECT_EQ(run.rangeStart(), c.first);
        EXPECT_EQ(run.rangeEnd(), c.last);
        ++document;
        ASSERT_EQ(static_cast<int>(tally()->documents().size()), document);
        EXPECT_EQ(names(tally(), document).size(), c.printed);
        EXPECT_EQ(RecordingPrinterSurface::describe(tally()->page(document, 1).settings), "A4 landscape");
        // Afterwards the printer in force before is current again, with its own page.
        EXPECT_EQ(printers.current()->deviceName(), "Office");
        EXPECT_EQ(officePage(), "B5 portrait");
    }
}

TEST_F(CustomerPrintingTest, ARangeWithoutCustomersGivesOneMessage)
{
    registry(12);
    boxes.expect("印字データはありません");
    started().printList("010", "005");
    EXPECT_TRUE(tally()->documents().empty());
    EXPECT_EQ(progress.events, QStringList({ "show", "close" }));
}

TEST_F(CustomerPrintingTest, WithoutTheTallyPrinterTheListPrintsA4LandscapeOnThePrinterInUse)
{
    registry(3);
    ASSERT_TRUE(settings.save("Voviz", "プリンタ", "集計用ドライバ名", "LP-S180").ok());
    CustomerPrinting& run = started();
    EXPECT_EQ(run.tallyPrinterName(), "LP-S180");
    run.printList("", "");
    RecordingPrinterSurface* office = devices.surface("Office");
    ASSERT_EQ(office->documents().size(), 1u);
    EXPECT_EQ(RecordingPrinterSurface::describe(office->page(1, 1).settings), "A4 landscape");
    EXPECT_EQ(officePage(), "B5 portrait");
    EXPECT_EQ(tally(), nullptr);
}

TEST_F(CustomerPrintingTest, LabelsByRangeAndByNumberAreTwoDocuments)
{
    registry(13);
    CustomerPrinting& run = started();
    run.setKeisyou("様");
    Boxes numbers;
    numbers[2] = "005";
    numbers[5] = "000";
    numbers[7] = "777";
    run.printLabels("001", "013", numbers);
    ASSERT_EQ(tally()->documents().size(), 2u);
    EXPECT_EQ(tally()->documents()[0].pages.size(), 2u);
    EXPECT_EQ(RecordingPrinterSurface::describe(tally()->page(1, 1).settings), "A4 portrait");
    EXPECT_EQ(names(tally(), 1).size(), 13);
    EXPECT_EQ(names(tally(), 1).first(), "取引先1様");
    EXPECT_EQ(names(tally(), 2), QStringList({ "取引先5様" }));
    EXPECT_EQ(tally()->pageTexts(2, 1).value(2), "Page：    1"); // the number sheet counts from 1 again
    EXPECT_EQ(run.labelNumbers()[2], 5);
    EXPECT_EQ(run.labelNumbers()[5], 0);
    EXPECT_EQ(run.labelNumbers()[7], 777);
    EXPECT_EQ(progress.events, QStringList({ "show", "page 1", "page 2", "close", "show", "page 1", "close" }));
    EXPECT_EQ(printers.current()->deviceName(), "Office");
    EXPECT_EQ(officePage(), "B5 portrait");

    // An empty end box prints no range labels, whatever the start box holds.
    progress.events.clear();
    run.printLabels("001", "", numbers);
    ASSERT_EQ(tally()->documents().size(), 3u);
    EXPECT_EQ(names(tally(), 3), QStringList({ "取引先5様" }));

    // Nothing asked for: nothing printed, no message, the printer selected and put back.
    run.printLabels("001", "", Boxes());
    EXPECT_EQ(tally()->documents().size(), 3u);
    EXPECT_EQ(printers.current()->deviceName(), "Office");

    // A number box holding 000 still prints its (blank) sheet; a range without customers gives the message
    // and the number sheet still follows.
    Boxes zero;
    zero[0] = "000";
    boxes.expect("印字データはありません");
    run.printLabels("100", "200", zero);
    ASSERT_EQ(tally()->documents().size(), 4u);
    EXPECT_TRUE(names(tally(), 4).isEmpty());
}

TEST_F(CustomerPrintingTest, WhatStopsARunIsToldOnceAndThePrinterIsPutBack)
{
    // No registry database: one message naming it, for either button.
    CustomerPrinting& run = started();
    boxes.expectContaining("データベースを開けません。\r\\KRM\\DATA\\BEXLIN.MDB\r");
    EXPECT_FALSE(run.printList("", ""));
    Boxes numbers;
    numbers[0] = "1";
    boxes.expectContaining("データベースを開けません。\r\\KRM\\DATA\\BEXLIN.MDB\r");
    run.printLabels("1", "5", numbers);
    EXPECT_EQ(printers.current()->deviceName(), "Office");
    EXPECT_TRUE(tally()->documents().empty());

    // A registry without the customer table.
    fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .omitTables = { "T_取引先" } });
    boxes.expectContaining("取引先を読めません。\r");
    started().printLabels("1", "5", numbers);
    EXPECT_TRUE(tally()->documents().empty());
    EXPECT_EQ(printers.current()->deviceName(), "Office");
}

TEST_F(CustomerPrintingTest, ADocumentThePrinterRefusesEndsTheRunWithItsMessage)
{
    registry(3);
    CustomerPrinting& run = started();
    Boxes numbers;
    numbers[0] = "1";
    run.printLabels("1", "", numbers); // opens the tally printer
    tally()->failNextDocument("プリンター「EPSON VP-4200」で印刷できませんでした。");
    boxes.expect("プリンター「EPSON VP-4200」で印刷できませんでした。");
    run.printLabels("1", "3", numbers);
    // The range document failed: the number sheet is not printed after it.
    EXPECT_EQ(tally()->documents().size(), 2u);
    EXPECT_FALSE(tally()->documents()[1].sent);
    EXPECT_EQ(printers.current()->deviceName(), "Office");
}

TEST_F(CustomerPrintingTest, ARegistryLockedOrMissingAtOneRunServesTheNext)
{
    Boxes numbers;
    numbers[0] = "2";
    // Missing when the program starts, there for the next run.
    CustomerPrinting& run = started();
    boxes.expectContaining("データベースを開けません。\r\\KRM\\DATA\\BEXLIN.MDB\r");
    run.printLabels("", "", numbers);
    registry(3);
    run.printLabels("", "", numbers);
    ASSERT_EQ(1u, tally()->documents().size());
    EXPECT_EQ(QStringList { "取引先2御中" }, names(tally(), 1));

    // Locked by another program for one run: told as a read that the lock stopped, not as an update.
    {
        db::Database other = db::Database::open(tree.host("\\KRM\\DATA\\BEXLIN.MDB"));
        other.execute("BEGIN EXCLUSIVE");
        boxes.expectContaining("他のプログラムが使用中のため、読み込めません。");
        EXPECT_FALSE(run.printList("", ""));
        const QString told = boxes.shownTexts().back();
        EXPECT_FALSE(told.contains("更新")) << told.toStdString();
        other.execute("ROLLBACK");
    }
    EXPECT_EQ(1u, tally()->documents().size());
    EXPECT_TRUE(run.printList("", ""));
    EXPECT_EQ(2u, tally()->documents().size());
}

TEST_F(CustomerPrintingTest, PrintersRemovedAndAddedWhileTheProgramRuns)
{
    registry(3);
    CustomerPrinting& run = started();
    Boxes numbers;
    numbers[0] = "1";
    run.printLabels("", "", numbers);
    ASSERT_EQ(1u, tally()->documents().size());

    // The tally printer's queue removed: the current printer prints.
    devices.setSystemPrinters({ "Office" }, "Office");
    run.printLabels("", "", numbers);
    ASSERT_EQ(1u, devices.surface("Office")->documents().size());
    EXPECT_TRUE(devices.surface("Office")->documents()[0].sent);
    EXPECT_EQ("B5 portrait", officePage());

    // The current printer removed as well, another added: that one is the current printer now.
    devices.setSystemPrinters({ "Plotter" });
    run.printLabels("", "", numbers);
    ASSERT_NE(nullptr, devices.surface("Plotter"));
    EXPECT_EQ(1u, devices.surface("Plotter")->documents().size());

    // None left: the run says so and prints nothing.
    devices.setSystemPrinters({});
    boxes.expect("印刷できるプリンターがありません。");
    EXPECT_FALSE(run.printList("", ""));

    // The tally printer's queue added again: it is found and prints.
    devices.setSystemPrinters({ "EPSON VP-4200" });
    EXPECT_TRUE(run.printList("", ""));
    ASSERT_EQ(1u, tally()->documents().size()); // a new queue, a new printer object
    EXPECT_EQ(3, names(tally(), 1).size());
}

TEST(CustomerPrinting, WithoutAnyPrinterTheRunSaysSo)
{
    TempDriveTree tree;
    ScopedEnvironment env;
    env.set("KRM_SYSTEM_PRINTERS", "none");
    env.unset("KRM_PDF_PRINTERS");
    fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .customers = { { 1, "一" } } });
    RecordingPrinterDevices devices;
    Printers printers(devices);
    IniSettingsStore settings;
    ScriptedMessageBoxes boxes;
    RecordingPrintProgress progress;
    CustomerPrinting run(printers, settings, boxes, progress);
    boxes.expect("印刷できるプリンターがありません。");
    run.printList("", "");
    EXPECT_TRUE(progress.events.isEmpty());
}

TEST(CustomerPrinting, APrintServiceThatDoesNotRunIsToldInsteadOfNoPrinter)
{
    TempDriveTree tree;
    ScopedEnvironment env;
    env.unset("KRM_SYSTEM_PRINTERS");
    env.unset("KRM_PDF_PRINTERS");
    fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .customers = { { 1, "一" } } });
    RecordingPrinterDevices devices;
    devices.setServiceFailure(QStringLiteral("印刷サービスが動いていません。"));
    Printers printers(devices);
    IniSettingsStore settings;
    ScriptedMessageBoxes boxes;
    RecordingPrintProgress progress;
    CustomerPrinting run(printers, settings, boxes, progress);
    boxes.expect("プリンター「EPSON VP-4200」で印刷できません。\r印刷サービスが動いていません。");
    EXPECT_FALSE(run.printList("", ""));
    EXPECT_TRUE(progress.events.isEmpty());
}

TEST(CustomerPrinting, LabelsThatDoNotFitTheDiskAreToldAndLeaveNoFile)
{
    TempDriveTree tree;
    PdfPrinterEnvironment pdf;
    std::vector<fixtures::Customer> customers;
    for (int code = 1; code <= 13; ++code)
        customers.push_back({ code, QStringLiteral("取引先%1").arg(code), "100-0001", "東京都", "", "03", "03" });
    fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .customers = customers });
    IniSettingsStore settings;
    ScriptedMessageBoxes boxes;
    RecordingPrintProgress progress;
    struct Case {
        const char* name;
        FaultyDocumentFiles::Limits disk;
    } cases[] = {
        { "full while the sheets are written", { .bytes = 4096 } },
        { "full as the file is closed", { .failAtCommit = true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultyDocumentFiles disk(c.disk);
        QtPrinterDevices devices(disk.opener());
        Printers printers(devices);
        CustomerPrinting run(printers, settings, boxes, progress);
        std::array<QString, LabelPlaces> numbers;
        numbers[0] = "004";
        // By range and by number: the range's sheets fail, once told, and the number sheet is not tried after
        // them.
        boxes.expectContaining(QStringLiteral("プリンター「EPSON VP-4200」で印刷できませんでした。\r"));
        run.printLabels("001", "013", numbers);
        EXPECT_EQ(1, disk.opened());
        // By number alone.
        boxes.expectContaining(QStringLiteral("プリンター「EPSON VP-4200」で印刷できませんでした。\r"));
        run.printLabels("001", "", numbers);
        EXPECT_EQ(2, disk.opened());
        EXPECT_TRUE(boxes.shownTexts().back().contains(DiskFullText)) << boxes.shownTexts().back().toStdString();
        EXPECT_TRUE(QDir(pdf.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_TRUE(boxes.allUsed());
    }
}

} // namespace
} // namespace krm::customerprint
