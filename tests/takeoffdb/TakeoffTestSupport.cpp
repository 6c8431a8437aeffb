#include "tests/takeoffdb/TakeoffTestSupport.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "fixtures/CrashedWriter.h"
#include "fixtures/RegistryBuilder.h"
#include "platform/WinFs.h"
#include "tests/support/DatabaseContents.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace krm::testing {

std::vector<db::Value> firstRow(const QString& hostPath, const QString& table)
{
    db::Database database = db::Database::open(hostPath);
    const db::TableRows rows = db::TableRows::read(database, table);
    std::vector<db::Value> row;
    for (int k = 0; k < rows.fieldCount(); ++k)
        row.push_back(rows.value(0, k));
    return row;
}

void damageTable(const QString& hostPath, const QString& table)
{
    qint64 rootPage = 0, pageSize = 0;
    {
        db::Database database = db::Database::open(hostPath);
        rootPage = database.query("SELECT rootpage FROM sqlite_schema WHERE name = ?", { table }).at(0, 0).integer();
        pageSize = database.query("PRAGMA page_size").at(0, 0).integer();
    }
    QRandomGenerator random(31);
    QByteArray page(pageSize, Qt::Uninitialized);
    for (char& byte : page)
        byte = static_cast<char>(random.bounded(256));
    QFile file(hostPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((rootPage - 1) * pageSize));
    ASSERT_EQ(pageSize, file.write(page));
}

std::map<QString, db::QueryResult> leaveHalfChangedRegistrations(const QString& hostPath)
{
    db::Database::open(hostPath).execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO 登録名 (部位番号, 形状番号, 登録AN) SELECT i, i, i FROM n");
    std::map<QString, db::QueryResult> before = contentsOf(hostPath);
    // Every page of the table changes, more than the writer keeps in memory: some reach the file.
    fixtures::leaveCrashedWriter(hostPath, "UPDATE 登録名 SET 登録AN = 登録AN + 1");
    EXPECT_TRUE(QFile::exists(hostPath + "-journal"));
    return before;
}

void leaveForeignJournal(const QString& hostPath)
{
    const QString other = hostPath + QStringLiteral(".deleted");
    fixtures::buildTakeoffDatabase(other, fixtures::templateSpec(fixtures::SettingsLayout::New, "6.6"));
    leaveHalfChangedRegistrations(other);
    ASSERT_TRUE(QFile::rename(other + "-journal", hostPath + "-journal"));
    ASSERT_TRUE(QFile::remove(other));
}

void leaveForeignWal(const QString& hostPath)
{
    const QString other = hostPath + QStringLiteral(".other");
    fixtures::buildTakeoffDatabase(other, fixtures::templateSpec(fixtures::SettingsLayout::New, "6.6"));
    {
        db::Database writer = db::Database::open(other);
        writer.query("PRAGMA journal_mode = WAL");
        writer.query("PRAGMA wal_autocheckpoint = 0");
        writer.execute("CREATE TABLE 他のテーブル (番号 INTEGER)");
        writer.execute("INSERT INTO 他のテーブル (番号) VALUES (1)");
        // Copied while the writer is open: its log is not yet written back into its file.
        for (const char* companion : { "-wal", "-shm" }) {
            QFile::remove(hostPath + companion);
            ASSERT_TRUE(QFile::copy(other + companion, hostPath + companion)) << companion;
        }
    }
    for (const char* leftOver : { "", "-wal", "-shm" })
        QFile::remove(other + leftOver);
    ASSERT_TRUE(QFile::exists(hostPath + "-wal"));
}

QString integrityOf(const QString& hostPath)
{
    try {
        db::Database database = db::Database::open(hostPath);
        const db::QueryResult check = database.query("PRAGMA integrity_check");
        return check.isEmpty() ? QStringLiteral("no answer") : check.at(0, 0).text();
    } catch (const db::DbError& error) {
        return error.text();
    }
}

Office::Office(bool longNamesToFill)
{
    tree.makeFolder(DataFolder);
    fixtures::buildRegistry(tree.host(DataFolder + "Bexlin.mdb"),
        { .projects = { fixtures::project(1, QStringLiteral("本町ビル"),
                            { { "長い工事名", longNamesToFill ? db::Value() : db::Value("本町ビル新築工事") } }),
              fixtures::project(
                  2, QStringLiteral("東町ビル"), { { "長い工事名", QStringLiteral("東町ビル新築工事") } }) } });
}

void Office::oldTemplate(const fixtures::TakeoffSpec& described)
{
    fixtures::buildTakeoffDatabase(tree.host(TemplatePath), described);
}

void Office::newTemplate(const fixtures::TakeoffSpec& described)
{
    fixtures::buildTakeoffDatabase(tree.host(NewTemplatePath), described);
}

takeoffdb::ConversionRun::End Office::run()
{
    takeoffdb::ConversionRun::FileReplacer replace = winfs::replaceFile;
    if (failingReplace)
        replace
            = [](const QString&, const QString&) { return Status::failure(QStringLiteral("置き換えられません。")); };
    else if (beforeRename)
        replace = [this](const QString& from, const QString& to) {
            beforeRename();
            return winfs::replaceFile(from, to);
        };
    takeoffdb::ConversionRun conversion(DataFolder, boxes, view, std::move(replace));
    if (beforeNameCheck)
        conversion.setStepBeforeRename(beforeNameCheck);
    const takeoffdb::ConversionRun::End end = conversion.run();
    versions = { conversion.oldVersion(), conversion.newVersion() };
    skipped = conversion.skippedTables();
    EXPECT_FALSE(view.busy);
    return end;
}

} // namespace krm::testing
