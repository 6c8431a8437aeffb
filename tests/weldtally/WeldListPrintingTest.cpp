// The print run of the weld lists: on the tally printer A4 landscape, the printer before it put back, and a
// message instead of nothing when there is nothing to print, no printer, or a job the printer refused.

#include "tests/weldtally/WeldReportTestSupport.h"

#include "weldtally/WeldListPrinting.h"

#include "tests/support/RecordingPrinterDevices.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace krm::weldtally {
namespace {

using testing::RecordingPrinterDevices;
using testing::RecordingPrinterSurface;

// Each test gets two floors of two parts each to print, scripted message boxes, and an environment
// in which both printer variables have been unset.
class WeldListPrintingTest : public ::testing::Test {
protected:
    WeldListPrintingTest()
    {
        // Both variables are unset here, in the constructor, before any test body builds its
        // devices and Printers.
        env.unset("KRM_PDF_PRINTERS");
        env.unset("KRM_SYSTEM_PRINTERS");
    }

    testing::ScopedEnvironment env;
    testing::ScriptedMessageBoxes boxes;
    testing::ReportFixture report { testing::floorsOfParts(2, 2) };
};

// Each list kind gets a fresh device set in which "Office" is current. The tally printer must
// receive exactly one sent document, and its first log entry must set A4 landscape. Afterwards
// "Office" must be current again with its own B5 portrait settings, and the first page must hold
// that kind's title.
TEST_F(WeldListPrintingTest, TheListPrintsOnTheTallyPrinterAndThePrinterBeforeComesBack)
{
    for (WeldReportKind kind : { WeldReportKind::FloorAndPart, WeldReportKind::Floor }) {
        RecordingPrinterDevices devices({ "Office", "EPSON VP-4200" }, "Office");
        // B5 portrait differs from the list's A4 landscape, so the check after printing can tell
        // whether the earlier printer's settings came back.
        devices.setStartSettings("Office", { paper::B5Jis, orientation::Portrait, 0, 0 });
        Printers printers(devices);
        WeldListPrinting printing(printers, QStringLiteral("EPSON VP-4200"), boxes);
        report.choices.kind = kind;
        printing.print(report.source, report.choices);
        const RecordingPrinterSurface* tally = devices.surface("EPSON VP-4200");
        ASSERT_NE(nullptr, tally);
        ASSERT_EQ(1u, tally->documents().size());
        EXPECT_TRUE(tally->documents()[0].sent);
        EXPECT_EQ(QStringLiteral("document A4 landscape"), tally->log().front());
        EXPECT_EQ(QStringLiteral("Office"), printers.current()->deviceName());
        EXPECT_EQ(QStringLiteral("B5 portrait"), RecordingPrinterSurface::describe(printers.current()->pageSettings()));
        // The titles are compared exactly, so their spacing, including the full-width spaces that
        // pad the per-floor title, must match the printed text.
        const QString title = kind == WeldReportKind::Floor ? QStringLiteral("　　階 別 圧 接 明 細 表　　　")
                                                            : QStringLiteral("階 ･ 部 位 別 圧 接 明 細 表");
        EXPECT_TRUE(tally->pageTexts(1, 1).contains(title));
    }
}

// With no tally printer in the set, the list goes to "Office" as an A4 landscape document, while
// Office's own page settings stay B5 portrait.
TEST_F(WeldListPrintingTest, WithoutTheTallyPrinterThePrinterInUsePrintsA4Landscape)
{
    RecordingPrinterDevices devices({ "Office" }, "Office");
    devices.setStartSettings("Office", { paper::B5Jis, orientation::Portrait, 0, 0 });
    Printers printers(devices);
    WeldListPrinting(printers, QStringLiteral("EPSON VP-4200"), boxes).print(report.source, report.choices);
    const RecordingPrinterSurface* office = devices.surface("Office");
    ASSERT_EQ(1u, office->documents().size());
    EXPECT_EQ(QStringLiteral("document A4 landscape"), office->log().front());
    EXPECT_EQ(QStringLiteral("B5 portrait"), RecordingPrinterSurface::describe(office->pageSettings()));
}

// The tally printer is looked up again on each print, not once when WeldListPrinting is built. The
// first print goes to "Office". Once the printer has been added, the second print goes to it, and
// Office's count stays at one.
TEST_F(WeldListPrintingTest, ATallyPrinterAddedWhileTheProgramRunsIsFoundAndOneRemovedIsNotUsed)
{
    RecordingPrinterDevices devices({ "Office" }, "Office");
    Printers printers(devices);
    WeldListPrinting printing(printers, QStringLiteral("EPSON VP-4200"), boxes);
    printing.print(report.source, report.choices);
    EXPECT_EQ(1u, devices.surface("Office")->documents().size());

    devices.setSystemPrinters({ "Office", "EPSON VP-4200" }, "Office");
    printing.print(report.source, report.choices);
    ASSERT_NE(nullptr, devices.surface("EPSON VP-4200"));
    EXPECT_EQ(1u, devices.surface("EPSON VP-4200")->documents().size());

    EXPECT_EQ(1u, devices.surface("Office")->documents().size());

    // Gone: its printer object goes with it, and nothing is printed.
    const size_t opened = devices.opened().size();
    // With no printers at all, the "no printer" message is shown, no device is opened, and
    // current() turns null.
    devices.setSystemPrinters({}, QString());
    boxes.expect(QStringLiteral("印刷できるプリンターがありません。"));
    printing.print(report.source, report.choices);
    EXPECT_EQ(opened, devices.opened().size());
    EXPECT_EQ(nullptr, printers.current());
}

// The message joins the printer's name and the service's own text with a carriage return, and the
// printer receives no document.
TEST_F(WeldListPrintingTest, APrintServiceThatDoesNotAnswerIsToldAndNothingPrinted)
{
    RecordingPrinterDevices devices({ "EPSON VP-4200" }, "EPSON VP-4200");
    Printers printers(devices);
    WeldListPrinting printing(printers, QStringLiteral("EPSON VP-4200"), boxes);
    devices.setServiceFailure(QStringLiteral("印刷サービスが応答しません。"));
    boxes.expect(QStringLiteral("プリンター「EPSON VP-4200」で印刷できません。\r印刷サービスが応答しません。"));
    printing.print(report.source, report.choices);
    ASSERT_NE(nullptr, devices.surface("EPSON VP-4200"));
    EXPECT_TRUE(devices.surface("EPSON VP-4200")->documents().empty());
}

// Each case that prints nothing must still show exactly its message: no printer, a refused job, or
// an empty grid.
TEST_F(WeldListPrintingTest, NothingPrintedIsAlwaysSaid)
{
    {
        RecordingPrinterDevices none({}, QString());
        Printers printers(none);
        boxes.expect(QStringLiteral("印刷できるプリンターがありません。"));
        WeldListPrinting(printers, QStringLiteral("EPSON VP-4200"), boxes).print(report.source, report.choices);
    }
    {
        RecordingPrinterDevices devices;
        Printers printers(devices);
        WeldListPrinting printing(printers, QStringLiteral("EPSON VP-4200"), boxes);
        // current() is called first so that the tally printer's surface exists before its next
        // document is set to fail.
        printers.current();
        devices.surface("EPSON VP-4200")->failNextDocument(QStringLiteral("プリンタの準備ができていません。"));
        boxes.expect(QStringLiteral("プリンタの準備ができていません。"));
        printing.print(report.source, report.choices);

        // A copy of the source points at an empty grid, which prints nothing and says so. The one
        // document on the surface is the refused job from above.
        const TallyGrid empty;
        WeldReportSource nothing = report.source;
        nothing.grid = &empty;
        boxes.expect(QStringLiteral("印字データはありません"));
        printing.print(nothing, report.choices);
        EXPECT_EQ(1u, devices.surface("EPSON VP-4200")->documents().size());
    }
}

} // namespace
} // namespace krm::weldtally
