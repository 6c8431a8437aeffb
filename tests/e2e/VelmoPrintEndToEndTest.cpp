// Velmo's printing as a user meets it: started in an X server on the sample office, both weld lists printed
// by keys onto a PDF printer whose folder is on a full disk.

#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/SmallFileSystem.h"

#include <QDir>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("階・部位別圧接集計");

class VelmoPrintEndToEndTest : public EndToEndTest {
protected:
    // Set before the program starts: it inherits the test's environment.
    testing::PdfPrinterEnvironment pdf;
};

TEST_F(VelmoPrintEndToEndTest, WeldListsThatDoNotFitTheDiskAreToldAndLeaveNoFile)
{
    testing::SmallFileSystem small;
    if (!small.mount(pdf.folder(), 16384))
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs the right to mount a tmpfs)";
    ASSERT_TRUE(small.fillLeaving(4096));
    QString window;
    auto program = start(QStringLiteral("Velmo"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    struct Print {
        const char* list;
        QStringList keys; // in the print dialog
    } prints[] = {
        { "per floor and part: Enter on 印刷", { "Return" } },
        { "per floor: 階別印刷, then Enter", { "Tab", "Down", "Return" } },
    };
    for (const Print& print : prints) {
        SCOPED_TRACE(print.list);
        x.keys(window, { "F9" });
        const QString dialog = x.waitForWindow(program->pid(), QStringLiteral("^印刷形式の選択$"));
        ASSERT_FALSE(dialog.isEmpty());
        x.keys(dialog, print.keys);
        const QString text = x.readAndAnswerBox(program->pid(), QStringLiteral("^Velmo$"), { "Return" });
        EXPECT_TRUE(text.contains(QStringLiteral("プリンター「EPSON VP-4200」で印刷できませんでした。")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ディスクの空き容量が足りません。"))) << text.toStdString();
        ASSERT_TRUE(x.waitUntilGone(dialog));
        EXPECT_EQ(QStringList { "filler" },
            QDir(pdf.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
    endWithEsc(*program, window);
}

} // namespace
} // namespace krm::e2e
