#include "takeoffdb/ConversionRun.h"

#include "takeoffdb/CarryOverRules.h"
#include "takeoffdb/LongProjectNames.h"
#include "takeoffdb/SettingsCarryOver.h"
#include "takeoffdb/TakeoffFiles.h"
#include "takeoffdb/TemplateBackup.h"
#include "takeoffdb/TemplateVersion.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"

#include <optional>

namespace krm {

namespace {

const QString BoxTitle = QStringLiteral("-- 確認メッセージ --");
const QString Unchanged = QStringLiteral("\rテンプレートは変更していません。");

} // namespace

ConversionRun::ConversionRun(QString dataFolder, MessageBoxes& boxes, ConversionView& view)
    : m_dataFolder(std::move(dataFolder))
    , m_templatePath(m_dataFolder + QStringLiteral("Hiroikhn.mdb"))
    , m_newTemplatePath(m_dataFolder + QStringLiteral("Compact.mdb"))
    , m_boxes(boxes)
    , m_view(view)
{
    replaceFile = winfs::replaceFile;
}

ConversionRun::End ConversionRun::run()
{
    m_view.setBusy(true);
    const End end = convert();
    m_view.setBusy(false);
    return end;
}

ConversionRun::End ConversionRun::stop(End end, const QString& text)
{
    m_view.setBusy(false);
    m_boxes.ask(text, MsgButtons::Ok, MsgIcon::Warning, BoxTitle);
    return end;
}

ConversionRun::End ConversionRun::convert()
{
    m_oldVersion = 0;
    m_newVersion = 0;
    m_view.showDetail(QStringLiteral("データベース"));

    // Without a template the new one serves as its own old template.
    bool freshTemplate = false;
    if (!fileListed(m_templatePath)) {
        if (!fileListed(m_newTemplatePath))
            return stop(End::NoTemplate,
                QStringLiteral("テンプレート（Hiroikhn.mdb）も新しいテンプレート（Compact.mdb）も見つかりません。"
                               "\rコンバート出来ませんでした。"));
        if (Status copied = winfs::copyFile(m_newTemplatePath, m_templatePath); !copied)
            return stop(End::NoTemplate,
                QStringLiteral("Compact.mdb から Hiroikhn.mdb を作成出来ませんでした。\r") + copied.message());
        freshTemplate = true;
    }

    fillLongNames();

    std::optional<db::DbError> newTemplateError;
    try {
        db::Database oldTemplate = openDatabaseAt(m_templatePath);
        // Templates are copied on into every takeoff database: one carrying a trigger or view is refused.
        oldTemplate.refuseTriggersAndViews();
        m_oldVersion = readTemplateVersion(oldTemplate);
        try {
            db::Database newTemplate = openDatabaseAt(m_newTemplatePath);
            newTemplate.refuseTriggersAndViews();
            m_newVersion = readTemplateVersion(newTemplate);
        } catch (const db::DbError& error) {
            newTemplateError = error;
        }
        if (!oldTemplate.hasTable(commonSpecificationTables()[StairSpecification2Table]))
            return stop(End::Refused, QStringLiteral("「コンバート出来ませんでした。基本値及び仕様を確認して下さい」"));
    } catch (const db::DbError& error) {
        return stop(End::TemplateUnreadable,
            QStringLiteral("テンプレート（Hiroikhn.mdb）を開けません。\r") + error.numberedText() + Unchanged);
    }
    // Checked before the backup: a second start after a conversion must not copy the converted template over
    // the copy of the one before it.
    if (newTemplateError)
        return stop(End::NoNewTemplate,
            QStringLiteral("新しいテンプレート（Compact.mdb）が見つからないか開けません。\r")
                + newTemplateError->numberedText() + Unchanged);

    TemplateBackup backup(m_dataFolder);
    m_view.showPhase(QStringLiteral("データベースのバックアップ"));
    if (Status staged = backup.stage(m_templatePath); !staged)
        return stop(End::BackupFailed,
            QStringLiteral("テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r")
                + staged.message() + Unchanged);

    m_view.showPhase(QStringLiteral("データベースのコンバート"));
    if (const End carried = carryOver(backup, freshTemplate); carried != End::Converted)
        return carried;

    // One rename: there is never a moment without a template, and a failure leaves the old one in place.
    if (Status replaced = replaceFile(m_newTemplatePath, m_templatePath); !replaced)
        return stop(End::ReplaceFailed,
            QStringLiteral("新しいテンプレートを Hiroikhn.mdb に出来ませんでした。\r") + replaced.message()
                + QStringLiteral("\rHiroikhn.mdb は元のままです。"));
    return End::Converted;
}

ConversionRun::End ConversionRun::carryOver(TemplateBackup& backup, bool freshTemplate)
{
    const auto promote = [&]() {
        if (Status promoted = backup.promote(); !promoted)
            return stop(End::BackupFailed,
                QStringLiteral("テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r")
                    + promoted.message() + Unchanged);
        return End::Converted;
    };
    // The template was just made from Compact.mdb: its rows are already the new template's.
    if (freshTemplate)
        return promote();

    QString table;
    try {
        db::Database newTemplate = openDatabaseAt(m_newTemplatePath);
        db::Database oldTemplate = openDatabaseAt(m_templatePath);
        db::Transaction transaction(newTemplate);
        SettingsCarryOver carry(oldTemplate, newTemplate, [this](const QString& text) { m_view.showDetail(text); });
        try {
            carry.run(m_oldVersion, m_newVersion);
        } catch (const db::DbError&) {
            table = carry.tableInWork();
            throw;
        }
        // The backup takes its name while the carry-over can still be undone, so a stop here changes nothing.
        if (const End promoted = promote(); promoted != End::Converted)
            return promoted;
        transaction.commit();
        return End::Converted;
    } catch (const db::DbError& error) {
        const QString what = table.isEmpty() ? QStringLiteral("Compact.mdb") : QStringLiteral("「%1」").arg(table);
        return stop(End::CarryOverFailed,
            what + QStringLiteral("をコンバート出来ませんでした。\r") + error.numberedText() + Unchanged);
    }
}

void ConversionRun::fillLongNames()
{
    const Result<int> filled = fillLongProjectNames(m_dataFolder + QStringLiteral("Bexlin.mdb"));
    if (filled)
        return;
    m_view.setBusy(false);
    m_boxes.ask(QStringLiteral("長い工事名を設定出来ませんでした。\r") + filled.message()
            + QStringLiteral("\r長い工事名の設定を省略して続けます。"),
        MsgButtons::Ok, MsgIcon::Warning, BoxTitle);
    m_view.setBusy(true);
}

} // namespace krm
