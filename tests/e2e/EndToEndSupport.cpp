/*
 * Runs the end-to-end frame: SetUp needs the X server running and a fresh sample office copy, and
 * start launches a program on that display with the drive tree as root and waits for its main
 * window. The QVRESTOR helpers chain as start, restoreByKeys, then endRestore, which ends through
 * endWithEsc, so each restore must exit with status 0.
 */
#include "tests/e2e/EndToEndSupport.h"

#include "tests/support/SampleOfficeCopy.h"

namespace krm::e2e {

void EndToEndTest::SetUp()
{
    ASSERT_TRUE(server.isRunning());
    const sample::OfficeReport report = testing::copySampleOffice();
    ASSERT_EQ(sample::OfficeReport::Outcome::Made, report.outcome) << report.message.toStdString();
}

std::unique_ptr<ProgramUnderTest> EndToEndTest::start(
    const QString& program, const QString& mainCaption, QString& window)
{
    auto running = std::make_unique<ProgramUnderTest>(program, server.display(), tree.root());
    // The caption is anchored at both ends so that only a caption equal to the main caption
    // matches, not one that merely contains it.
    window = x.waitForWindow(running->pid(), QLatin1Char('^') + mainCaption + QLatin1Char('$'));
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function returning a
    // value; callers check the empty window.
    EXPECT_FALSE(window.isEmpty()) << running->output().toStdString();
    return running;
}

void EndToEndTest::endWithEsc(ProgramUnderTest& program, const QString& window)
{
    x.keys(window, { QStringLiteral("Escape") });
    ASSERT_TRUE(program.waitForExit());
    EXPECT_FALSE(program.crashed()) << program.output().toStdString();
    EXPECT_EQ(0, program.exitCode()) << program.output().toStdString();
}

void EndToEndTest::restoreByKeys(
    ProgramUnderTest& program, const QString& window, const QString& source, const QString& target, QChar drive)
{
    // The list holds a:, c: and d: and starts on c:, the current drive (the working folder lies on none).
    QStringList toDrive;
    // Down from c: reaches d: and Up reaches a:; any other drive letter leaves the list on c:.
    if (drive == QLatin1Char('d'))
        toDrive << QStringLiteral("Down");
    else if (drive == QLatin1Char('a'))
        toDrive << QStringLiteral("Up");
    x.keys(window, toDrive << QStringLiteral("Return"));
    // The medium question's box has a one-space caption.
    x.answerBox(program.pid(), QStringLiteral("^ $"), { "y" }, QStringLiteral("e2e-QVRESTOR-medium"));
    x.type(window, source);
    x.keys(window, { "Return" });
    x.type(window, target);
    x.keys(window, { "Return", "Return" });
}

QString EndToEndTest::restoreAndExpectDone(int source, int target, QChar drive)
{
    QString window;
    auto program = start(QStringLiteral("QVRESTOR"), QStringLiteral("データバックアップ"), window);
    EXPECT_FALSE(window.isEmpty());
    if (window.isEmpty())
        return {};
    restoreByKeys(*program, window, QString::number(source), QString::number(target), drive);
    return endRestore(*program, window, target);
}

QString EndToEndTest::endRestore(ProgramUnderTest& program, const QString& window, int target)
{
    const QString shown = x.readAndAnswerBox(program.pid(), QStringLiteral("^(QVRESTOR| )$"), { "Return" });
    // The target is padded to three digits, so target 7 expects 007番.
    EXPECT_TRUE(shown.contains(
        QStringLiteral("このコンピュータの[ %1番 ]にリストアしました。").arg(target, 3, 10, QLatin1Char('0'))))
        << shown.toStdString();
    endWithEsc(program, window);
    return shown;
}

} // namespace krm::e2e
