#include "takeoffdb/TakeoffFiles.h"

#include "db/DbError.h"
#include "db/TableRows.h"
#include "office/LiveDatabaseCopy.h"
#include "platform/ReplacingFile.h"
#include "platform/WinFs.h"
#include "platform/WorkNames.h"

namespace krm::takeoffdb {
namespace {

const QString InUse = QStringLiteral("は他のプログラムが使用中です。");

} // namespace

db::RowEditor settingsRowEditor(db::TableRows& rows)
{
    return rows.isEmpty() ? rows.addNew() : rows.edit(0);
}

Status copyTemplate(const QString& fromWinPath, const QString& toWinPath)
{
    const Result<QString> from = winfs::hostPath(fromWinPath);
    if (!from)
        return from.status();
    if (!fileListed(fromWinPath))
        return Status::failure(QStringLiteral("%1 が見つかりません。").arg(fromWinPath));
    // A template that is no database is named so at once, before the copy and its check.
    if (!db::Database::beginsAsDatabase(*from))
        return Status::failure(QStringLiteral("%1 はデータベースのファイルではありません。").arg(fromWinPath));
    return copyLiveDatabase(fromWinPath, toWinPath, {}, ReplacingFile::Durability::Synced);
}

void removeLeftOversIn(const QString& folderWinPath)
{
    const Result<QString> host = winfs::hostPath(folderWinPath);
    if (host)
        (void)worknames::removeLeftOverFiles(*host, WorkFileTag); // a folder that cannot be cleaned is passed over
}

QString databaseErrorText(const QString& name, const db::DbError& error)
{
    if (error.number() != db::jet::Locked)
        return error.numberedText();
    return inUseText(name);
}

QString inUseText(const QString& name)
{
    // A blank after a file name, none after a closing bracket: "Hiroi001.mdb は", "テンプレート（Hiroikhn.mdb）は".
    const bool latinEnd = !name.isEmpty() && name.back().unicode() < 0x80;
    return withInUseAdvice(name + (latinEnd ? QStringLiteral(" ") : QString()) + InUse);
}

QString withInUseAdvice(const QString& message)
{
    if (!message.endsWith(InUse))
        return message;
    return message + QStringLiteral("\r使っているプログラムを終了してから、もう一度実行してください。");
}

} // namespace krm::takeoffdb
