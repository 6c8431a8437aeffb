// Set_TallyPrinter and Reset_Printer around a report: the tally printer with the report's page, and afterwards
// the printer and page that were in force.

#include "printing/PrinterSelection.h"
#include "platform/SettingsStore.h"
#include "tests/support/RecordingPrinterDevices.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SystemPrinterEnvironment.h"
#include "tests/support/TempDriveTree.h"

#include <gtest/gtest.h>

namespace krm {
namespace {

using testing::RecordingPrinterDevices;
using testing::RecordingPrinterSurface;

class PrinterSelectionTest : public ::testing::Test {
protected:
    PrinterSelectionTest()
    {
        m_devices.setStartSettings("Office", { paper::B5Jis, orientation::Portrait, 0, 0 });
        m_devices.setStartSettings("EPSON VP-4200", { paper::A3, orientation::Portrait, 0, 0 });
    }

    QString current() { return m_printers.current()->deviceName(); }
    QString page(const QString& device)
    {
        const RecordingPrinterSurface* surface = m_devices.surface(device);
        return surface ? RecordingPrinterSurface::describe(surface->pageSettings()) : QStringLiteral("not opened");
    }

    testing::SystemPrinterEnvironment m_printerEnvironment; // before m_printers, which reads it
    RecordingPrinterDevices m_devices { { "Office", "EPSON VP-4200", "EPSON VP-4200" }, "Office" };
    Printers m_printers { m_devices };
};

TEST_F(PrinterSelectionTest, TheTallyPrinterPrintsInTheReportsPageAndTheOldPrinterComesBack)
{
    struct Case {
        qint32 orientation;
        qint32 paper;
        const char* tallyPage;
    } cases[] = {
        { 2, 2, "A4 landscape" },
        { 1, 2, "A4 portrait" },
        { 2, 1, "A3 landscape" },
        { 0, 2, "A4 portrait" }, // orientation left as it was
        { 3, 3, "B5 portrait" },
        { 2, 0, "B5 landscape" },
        { 1, 9, "B5 portrait" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation * 10 + c.paper);
        PrinterSelection selection(m_printers, "EPSON VP-4200");
        selection.Set_TallyPrinter(c.orientation, c.paper);
        EXPECT_EQ(current(), "EPSON VP-4200");
        EXPECT_EQ(m_printers.currentIndex(), 1); // the first of two printers with that name
        EXPECT_EQ(page("EPSON VP-4200"), c.tallyPage);
        selection.Reset_Printer();
        EXPECT_EQ(current(), "Office");
        EXPECT_EQ(page("Office"), "B5 portrait");
        // The next case starts the tally printer from a portrait page again.
        m_devices.surface("EPSON VP-4200")->setOrientation(orientation::Portrait);
    }
}

TEST_F(PrinterSelectionTest, ATallyPrinterThatIsNotInstalledChangesNothing)
{
    for (const char* name : { "epson vp-4200", "", "EPSON VP-4200 ", "Missing" }) {
        SCOPED_TRACE(name);
        PrinterSelection selection(m_printers, QString::fromUtf8(name));
        selection.Set_TallyPrinter(2, 2);
        EXPECT_EQ(current(), "Office");
        EXPECT_EQ(page("Office"), "B5 portrait");
        selection.Reset_Printer();
        EXPECT_EQ(current(), "Office");
        EXPECT_EQ(page("Office"), "B5 portrait");
    }
    EXPECT_EQ(m_devices.surface("EPSON VP-4200"), nullptr);

    // A report still gets A4 and its orientation on the printer in use, and gives it back afterwards.
    PrinterSelection selection(m_printers, "Missing");
    PrinterSurface* printer = selection.selectForA4Report(orientation::Landscape);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->deviceName(), "Office");
    EXPECT_EQ(page("Office"), "A4 landscape");
    selection.Reset_Printer();
    EXPECT_EQ(page("Office"), "B5 portrait");
}

TEST_F(PrinterSelectionTest, AUserDefinedPageComesBackWithItsHeightAndWidth)
{
    m_printers.current()->setPageHeight(8000);
    m_printers.current()->setPageWidth(12000);
    m_printers.current()->setOrientation(orientation::Landscape);
    // The tally printer is missing, so the report's A4 portrait goes onto the printer in use.
    PrinterSelection selection(m_printers, "Missing");
    selection.selectForA4Report(orientation::Portrait);
    EXPECT_EQ(page("Office"), "A4 portrait");
    EXPECT_EQ(selection.savedSettings().paperSize, paper::UserDefined);
    EXPECT_EQ(selection.savedSettings().pageHeight, 8000);
    EXPECT_EQ(selection.savedSettings().pageWidth, 12000);

    selection.Reset_Printer();
    PrinterSurface* office = m_printers.current();
    EXPECT_EQ(office->deviceName(), "Office");
    EXPECT_EQ(office->paperSize(), paper::UserDefined);
    EXPECT_EQ(office->pageHeight(), 8000);
    EXPECT_EQ(office->pageWidth(), 12000);
    EXPECT_EQ(office->orientation(), orientation::Landscape);
}

TEST_F(PrinterSelectionTest, EachReportPutsBackWhatItsOwnSelectionSaved)
{
    // The labels (portrait) and then the list (landscape) in one run.
    PrinterSelection selection(m_printers, "EPSON VP-4200");
    selection.Set_TallyPrinter(1, 2);
    EXPECT_EQ(page("EPSON VP-4200"), "A4 portrait");
    selection.Reset_Printer();
    selection.Set_TallyPrinter(2, 2);
    EXPECT_EQ(page("EPSON VP-4200"), "A4 landscape");
    EXPECT_EQ(selection.savedSettings().deviceName, "Office");
    EXPECT_EQ(selection.savedSettings().orientation, orientation::Portrait);
    selection.Reset_Printer();
    EXPECT_EQ(current(), "Office");

    // A second selection before a reset overwrites the first one's saved settings: the pair does not nest.
    selection.Set_TallyPrinter(2, 2);
    selection.Set_TallyPrinter(1, 1);
    EXPECT_EQ(selection.savedSettings().deviceName, "EPSON VP-4200");
    EXPECT_EQ(selection.savedSettings().orientation, orientation::Landscape);
    selection.Reset_Printer();
    EXPECT_EQ(current(), "EPSON VP-4200");
    EXPECT_EQ(page("EPSON VP-4200"), "A4 landscape");
}

TEST(PrinterSelection, WithoutThePrintServiceOnlyAPdfTallyPrinterPrints)
{
    testing::ScopedEnvironment env;
    env.set("KRM_PDF_PRINTERS", "PDF=/tmp/krm-pdf");
    env.unset("KRM_SYSTEM_PRINTERS");
    RecordingPrinterDevices devices({ "Office" }, "Office");
    Printers printers(devices);
    const QString notAnswering = QStringLiteral("印刷サービスが応答しません。");
    struct Case {
        const char* tally;
        bool serviceAnswers;
        QString printsOn; // empty: nothing
        QString why;
    } cases[] = {
        { "PDF", true, "PDF", "" },
        { "PDF", false, "PDF", "" },
        { "Office", true, "Office", "" },
        { "Office", false, "", "プリンター「Office」で印刷できません。\r" + notAnswering },
        // Not among the printers known: it may be one of the system's that could not be read.
        { "KRM-TALLY", false, "", "プリンター「KRM-TALLY」で印刷できません。\r" + notAnswering },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tally) + (c.serviceAnswers ? ", answering" : ", not answering"));
        devices.setServiceFailure(c.serviceAnswers ? QString() : notAnswering);
        PrinterSelection selection(printers, QString::fromUtf8(c.tally));
        const int readings = devices.readings();
        PrinterSurface* printer = selection.selectForA4Report(orientation::Landscape);
        EXPECT_EQ(c.printsOn, printer ? printer->deviceName() : QString());
        if (!printer) {
            EXPECT_EQ(c.why, selection.whyNoPrinter());
        }
        // A PDF tally printer is found without asking the service.
        EXPECT_EQ(c.printsOn == "PDF" ? readings : readings + 1, devices.readings());
        selection.Reset_Printer();
        EXPECT_EQ("Office", printers.current()->deviceName());
    }
}

TEST(PrinterSelection, TheTallyPrinterIsNamedInTheUsersSettings)
{
    testing::TempDriveTree tree; // its own settings folder
    IniSettingsStore settings;
    EXPECT_EQ(readTallyPrinterName(settings), "EPSON VP-4200");
    ASSERT_TRUE(settings.save("Voviz", "プリンタ", "集計用ドライバ名", "LP-S180").ok());
    EXPECT_EQ(readTallyPrinterName(settings), "LP-S180");
}

TEST(PrinterSelection, WithoutAnyPrinterBothOperationsReturn)
{
    testing::ScopedEnvironment env;
    env.set("KRM_PDF_PRINTERS", QString());
    env.set("KRM_SYSTEM_PRINTERS", "none");
    RecordingPrinterDevices devices;
    Printers printers(devices);
    PrinterSelection selection(printers, "EPSON VP-4200");
    selection.Set_TallyPrinter(2, 2);
    EXPECT_EQ(selection.selectForA4Report(orientation::Landscape), nullptr);
    selection.Reset_Printer();
    EXPECT_EQ(printers.current(), nullptr);
    EXPECT_TRUE(devices.opened().empty());
}

} // namespace
} // namespace krm
