#include "tests/e2e/EndToEndSupport.h"

#include "tools/SampleOffice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace krm::e2e {

void EndToEndTest::SetUp()
{
    ASSERT_TRUE(server.isRunning());
    const sample::OfficeReport report = sample::makeSampleOffice();
    ASSERT_EQ(sample::OfficeReport::Outcome::Made, report.outcome) << report.message.toStdString();
}

std::unique_ptr<ProgramUnderTest> EndToEndTest::start(
    const QString& program, const QString& mainCaption, QString& window)
{
    auto running = std::make_unique<ProgramUnderTest>(program, server.display(), tree.root());
    window = x.waitForWindow(running->pid(), QLatin1Char('^') + mainCaption + QLatin1Char('$'));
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

std::map<QString, QByteArray> driveContents(const testing::TempDriveTree& tree, QChar drive)
{
    const QDir root(tree.driveRoot(drive));
    std::map<QString, QByteArray> files;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        files[root.relativeFilePath(path)] = hash.result().toHex();
    }
    return files;
}

void expectSameFiles(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after)
{
    for (const auto& [path, digest] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            ADD_FAILURE() << "removed: " << path.toStdString();
        else if (found->second != digest)
            ADD_FAILURE() << "changed: " << path.toStdString();
    }
    for (const auto& entry : after) {
        if (!before.contains(entry.first))
            ADD_FAILURE() << "added: " << entry.first.toStdString();
    }
}

} // namespace krm::e2e
