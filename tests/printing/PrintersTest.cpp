// The printer collection: PDF printers of the environment, then the system's printers, and the printer that is
// current at start.

#include "printing/Printers.h"
#include "tests/support/RecordingPrinterDevices.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace krm {
namespace {

using testing::RecordingPrinterDevices;
using testing::ScopedEnvironment;

TEST(Printers, PdfPrintersOfTheEnvironmentComeBeforeTheSystemsPrinters)
{
    // KRM_PDF_PRINTERS is split at ';' and each entry at its first '=' into name and folder, so
    // PDF gets the folder /tmp/x=y. Empty entries, entries without '=', and those with an empty
    // name or folder are dropped. A PDF printer may share its name with a system printer, and both
    // are listed.
    struct Case {
        const char* pdfPrinters; // nullptr: unset
        const char* systemPrinters; // nullptr: unset
        QStringList expected;
        QString current;
    } cases[] = {
        { nullptr, nullptr, { "EPSON VP-4200", "Office", "Plotter" }, "Office" },
        { "PDF=/tmp/a", nullptr, { "PDF", "EPSON VP-4200", "Office", "Plotter" }, "Office" },
        { "EPSON VP-4200=/tmp/a;;broken;=/tmp/b;empty=;PDF=/tmp/x=y", nullptr,
            { "EPSON VP-4200", "PDF", "EPSON VP-4200", "Office", "Plotter" }, "Office" },
        { "PDF=/tmp/a", "none", { "PDF" }, "PDF" },
        { "PDF=/tmp/a;Other=/tmp/b", "NONE", { "PDF", "Other" }, "PDF" },
        { "", "none", {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdfPrinters ? c.pdfPrinters : "(unset)");
        ScopedEnvironment env;
        if (c.pdfPrinters)
            env.set("KRM_PDF_PRINTERS", QString::fromUtf8(c.pdfPrinters));
        else
            env.unset("KRM_PDF_PRINTERS");
        if (c.systemPrinters)
            env.set("KRM_SYSTEM_PRINTERS", QString::fromUtf8(c.systemPrinters));
        else
            env.unset("KRM_SYSTEM_PRINTERS");
        // Printers is built after the variables are set, since it reads them when constructed.
        RecordingPrinterDevices devices({ "EPSON VP-4200", "Office", "Plotter" }, "Office");
        Printers printers(devices);
        EXPECT_EQ(printers.deviceNames(), c.expected);
        PrinterSurface* current = printers.current();
        // KRM_SYSTEM_PRINTERS set to none, in either letter case, leaves the system printers out
        // and makes the first PDF printer current; with no printer at all current() is null.
        EXPECT_EQ(current ? current->deviceName() : QString(), c.current);
    }
}

TEST(Printers, APdfPrinterWritesIntoItsFolderAndEachPrinterIsOpenedOnce)
{
    ScopedEnvironment env;
    // The folder is everything after the first '=', here /srv/krm/pdf=1.
    env.set("KRM_PDF_PRINTERS", QStringLiteral("EPSON VP-4200=/srv/krm/pdf=1"));
    env.unset("KRM_SYSTEM_PRINTERS");
    RecordingPrinterDevices devices({ "Office" });
    Printers printers(devices);

    // Without a system default the first printer is current.
    ASSERT_NE(printers.current(), nullptr);
    EXPECT_EQ(printers.currentIndex(), 0);
    // makeCurrent(0) brings back the same surface, so this landscape is still there later.
    printers.current()->setOrientation(orientation::Landscape);
    printers.makeCurrent(1);
    EXPECT_EQ(printers.current()->deviceName(), "Office");
    printers.makeCurrent(7); // no such printer: the current one stays
    printers.makeCurrent(0);
    EXPECT_EQ(printers.current()->orientation(), orientation::Landscape);

    // Two openings for two printers: returning to index 0 opened nothing again, and the system
    // printer has no PDF folder.
    ASSERT_EQ(devices.opened().size(), 2u);
    EXPECT_EQ(devices.opened()[0].deviceName, "EPSON VP-4200");
    EXPECT_EQ(devices.opened()[0].pdfFolder, "/srv/krm/pdf=1");
    EXPECT_EQ(devices.opened()[1].deviceName, "Office");
    EXPECT_EQ(devices.opened()[1].pdfFolder, "");
}

TEST(Printers, ReadAgainTheSystemsPrintersAreAsTheyAreNow)
{
    ScopedEnvironment env;
    env.set("KRM_PDF_PRINTERS", "PDF=/tmp/krm-pdf");
    env.unset("KRM_SYSTEM_PRINTERS");
    RecordingPrinterDevices devices({ "Office", "Plotter" }, "Office");
    Printers printers(devices);
    ASSERT_EQ("Office", printers.current()->deviceName());
    PrinterSurface* office = printers.current();
    // A3 marks this Office surface, to tell a kept surface from one opened again later.
    office->setPaperSize(paper::A3);

    struct Step {
        const char* what;
        QStringList system;
        QString systemDefault;
        QStringList expected;
        QString current; // empty: none
    } steps[] = {
        { "a queue added is seen; the current printer stays", { "Plotter", "Office", "New" }, "Plotter",
            { "PDF", "Plotter", "Office", "New" }, "Office" },
        { "the current printer removed: the system's default", { "Plotter", "New" }, "New", { "PDF", "Plotter", "New" },
            "New" },
        { "the current printer removed, no default: the first", { "Plotter" }, "", { "PDF", "Plotter" }, "PDF" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // refresh takes the system's new order. The current printer stays while it is listed, even
        // when the default changes; otherwise the system's default becomes current, and without
        // one the first printer.
        devices.setSystemPrinters(step.system, step.systemDefault);
        printers.refresh();
        EXPECT_EQ(step.expected, printers.deviceNames());
        ASSERT_NE(nullptr, printers.current());
        EXPECT_EQ(step.current, printers.current()->deviceName());
    }

    // A printer that comes back is a new queue with its own settings.
    devices.setSystemPrinters({ "Office" }, "Office");
    printers.refresh();
    // Office is listed again but not made current, since PDF stayed current.
    EXPECT_EQ("PDF", printers.current()->deviceName()); // a PDF printer is never gone
    printers.makeCurrent(1);
    // A fresh surface has A4, not the A3 set on the old Office.
    EXPECT_EQ(paper::A4, printers.current()->paperSize());

    // Without system printers (the tests' setting) nothing is read again.
    env.set("KRM_SYSTEM_PRINTERS", "none");
    env.unset("KRM_PDF_PRINTERS");
    // With system printers off and no PDF printers the list is empty, and refresh reads nothing
    // into it.
    Printers none(devices);
    EXPECT_EQ(nullptr, none.current());
    none.refresh();
    EXPECT_EQ(0, none.count());
}

TEST(Printers, APrintServiceThatCannotBeAskedKeepsThePrintersLastRead)
{
    ScopedEnvironment env;
    env.set("KRM_PDF_PRINTERS", "PDF=/tmp/krm-pdf");
    env.unset("KRM_SYSTEM_PRINTERS");
    RecordingPrinterDevices devices({ "Office", "Plotter" }, "Office");
    Printers printers(devices);
    ASSERT_EQ("Office", printers.current()->deviceName());
    EXPECT_TRUE(printers.serviceStatus().ok());

    devices.setServiceFailure(QStringLiteral("印刷サービスが応答しません。"));
    // A failing service leaves the list and the current printer as last read, and serviceStatus
    // carries the service's message.
    printers.refresh();
    EXPECT_EQ((QStringList { "PDF", "Office", "Plotter" }), printers.deviceNames());
    EXPECT_EQ("Office", printers.current()->deviceName());
    EXPECT_EQ(QStringLiteral("印刷サービスが応答しません。"), printers.serviceStatus().message());
    EXPECT_TRUE(printers.isPdfPrinter(0));
    EXPECT_FALSE(printers.isPdfPrinter(1));

    // A program started meanwhile has its PDF printers only, and knows why.
    Printers started(devices);
    EXPECT_EQ(QStringList { "PDF" }, started.deviceNames());
    EXPECT_EQ("PDF", started.current()->deviceName());
    EXPECT_FALSE(started.serviceStatus().ok());

    // The service answers again: the printers as they are now.
    devices.setServiceFailure(QString());
    devices.setSystemPrinters({ "Plotter" }, "Plotter");
    // Once the service answers, refresh replaces both lists; Office is gone, so printers moves to
    // the default, Plotter.
    printers.refresh();
    started.refresh();
    for (Printers* list : { &printers, &started }) {
        EXPECT_EQ((QStringList { "PDF", "Plotter" }), list->deviceNames());
        EXPECT_TRUE(list->serviceStatus().ok());
    }
    EXPECT_EQ("Plotter", printers.current()->deviceName());
}

TEST(Printers, AListWithoutPrintersGainsTheFirstOneAdded)
{
    ScopedEnvironment env;
    env.unset("KRM_PDF_PRINTERS");
    env.unset("KRM_SYSTEM_PRINTERS");
    RecordingPrinterDevices devices({}, "");
    Printers printers(devices);
    // With no printers current() is null. The first printer a refresh finds becomes current, and
    // losing it makes current() null again.
    EXPECT_EQ(nullptr, printers.current());
    devices.setSystemPrinters({ "Office" });
    printers.refresh();
    ASSERT_NE(nullptr, printers.current());
    EXPECT_EQ("Office", printers.current()->deviceName());
    devices.setSystemPrinters({});
    printers.refresh();
    EXPECT_EQ(nullptr, printers.current());
}

} // namespace
} // namespace krm
