/*
 * Copies one of six specification sets inside a single transaction. The set number is written to
 * Sevrin№ first. Then each of the 13 source tables carrying that set's digit is copied by position
 * over the first row of the working table at the same index. `table` tracks the name in work, so
 * any DbError is reported against it. The result is no failure after the commit, and a
 * SetCopyFailure otherwise.
 */
#include "takeoffdb/SpecificationSetCopy.h"

#include "takeoffdb/TakeoffFiles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "db/Transaction.h"

#include <QFileInfo>

namespace krm::takeoffdb {
namespace {

// Index set - 1 picks the digit, so set 3 gives ３.
const QString SetDigits = QStringLiteral("１２３４５６");

} // namespace

const QStringList& specificationWorkingTables()
{
    // Pairs with specificationSourceTables index by index; both lists hold 13 names.
    static const QStringList names = { QStringLiteral("鉄筋基本値"), QStringLiteral("基礎共通仕様"),
        QStringLiteral("梁共通仕様"), QStringLiteral("柱共通仕様"), QStringLiteral("壁共通仕様２"),
        QStringLiteral("壁構造共通仕様"), QStringLiteral("壁構造共通仕様２"), QStringLiteral("壁梁共通仕様"),
        QStringLiteral("階段共通仕様２"), QStringLiteral("スラブ共通仕様"), QStringLiteral("変形スラブ共通仕様"),
        QStringLiteral("ボイドスラブ共通仕様"), QStringLiteral("手摺共通仕様") };
    return names;
}

const QStringList& specificationSourceTables()
{
    static const QStringList names = { QStringLiteral("鉄筋初期設定"), QStringLiteral("基礎初期設定"),
        QStringLiteral("梁初期設定"), QStringLiteral("柱初期設定"), QStringLiteral("壁２初期設定"),
        QStringLiteral("壁構造初期設定"), QStringLiteral("壁構造２初期設定"), QStringLiteral("壁梁初期設定"),
        QStringLiteral("階段２初期設定"), QStringLiteral("スラブ初期設定"), QStringLiteral("変形スラブ初期設定"),
        QStringLiteral("ボイドスラブ初期設定"), QStringLiteral("手摺初期設定") };
    return names;
}

QStringList selectorTables()
{
    // The two selector tables come first, then all 13 source tables for each digit, giving 2 + 6 ×
    // 13 = 80 names.
    QStringList tables { QStringLiteral("仕様名"), QStringLiteral("Sevrin№") };
    for (const QChar digit : SetDigits) {
        for (const QString& source : specificationSourceTables())
            tables << source + digit;
    }
    return tables;
}

std::optional<SetCopyFailure> copySpecificationSet(db::Database& takeoff, int set)
{
    // Starts as Sevrin№, so an error before the loop names that table.
    QString table = QStringLiteral("Sevrin№");
    try {
        db::Transaction transaction(takeoff);
        db::TableRows chosen = db::TableRows::read(takeoff, table);
        db::RowEditor number = settingsRowEditor(chosen);
        number.set(0, set);
        number.update();

        for (int pair = 0; pair < specificationWorkingTables().size(); ++pair) {
            // Pair 0 with set 3 gives 鉄筋初期設定３.
            table = specificationSourceTables()[pair] + SetDigits.at(set - 1);
            const db::TableRows source = db::TableRows::read(takeoff, table);
            // Returning here skips the commit, so neither the stored number nor any table copied
            // so far is committed.
            if (source.isEmpty())
                return SetCopyFailure { table, QStringLiteral("テーブルにデータがありません。") };
            table = specificationWorkingTables()[pair];
            db::TableRows working = db::TableRows::read(takeoff, table);
            db::RowEditor row = settingsRowEditor(working);
            // Every source field is written to the working field at the same position, so the
            // working table needs at least as many fields.
            for (int field = 0; field < source.fieldCount(); ++field)
                row.set(field, source.value(0, field));
            row.update();
        }
        transaction.commit();
        return std::nullopt;
    } catch (const db::DbError& error) {
        // Another program writing the database holds it as a whole, not one of its tables.
        if (error.number() == db::jet::Locked)
            return SetCopyFailure { QString(), databaseErrorText(QFileInfo(takeoff.path()).fileName(), error) };
        // `table` holds whichever source or working table was being read or written when the error
        // was thrown.
        return SetCopyFailure { table, error.numberedText() };
    }
}

} // namespace krm::takeoffdb
