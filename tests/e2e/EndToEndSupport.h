#pragma once
// The frame of an end-to-end test: a private X server, a temporary drive tree with the sample office on c:, and
// helpers to start a built program in it and to compare what it left on the drives. The X server runs a window
// manager when the test asks for one, or else when the environment does (XServer.h).

#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/XServer.h"
#include "tests/support/DriveContents.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TextPrinting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

namespace krm::e2e {

class EndToEndTest : public ::testing::Test {
protected:
    explicit EndToEndTest(WindowManager windowManager = windowManagerFromEnvironment())
        : server(windowManager)
    {
    }

    void SetUp() override;

    // Starts the program and waits for its main window (by its caption); gives the window.
    std::unique_ptr<ProgramUnderTest> start(const QString& program, const QString& mainCaption, QString& window);
    // Esc to the main window ends the program with exit status 0.
    void endWithEsc(ProgramUnderTest& program, const QString& window);
    // In QVRESTOR's main window: the drive list to the set's drive (a:, c: or d:), the medium question answered
    // Yes, source and target typed, Enter on 実行(F1).
    void restoreByKeys(ProgramUnderTest& program, const QString& window, const QString& source, const QString& target,
        QChar drive = QLatin1Char('d'));
    // QVRESTOR started, the source's set on the drive restored into the target by keys, and its last box read
    // and answered: the test fails unless it says the restore is done. Esc ends the program. Gives the box's text.
    QString restoreAndExpectDone(int source, int target, QChar drive = QLatin1Char('d'));
    // QVRESTOR's last box of a restore into the target read and answered, as restoreAndExpectDone does.
    QString endRestore(ProgramUnderTest& program, const QString& window, int target);

    testing::TempDriveTree tree;
    XServer server;
    XDriver x { server.display() };
};

using testing::driveContents;
using testing::expectSameFiles;

} // namespace krm::e2e
