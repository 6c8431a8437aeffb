#include "takeoffdb/ConversionRun.h"

#include "takeoffdb/CarryOverRules.h"
#include "takeoffdb/LongProjectNames.h"
#include "takeoffdb/SettingsCarryOver.h"
#include "takeoffdb/TakeoffFiles.h"
#include "takeoffdb/TemplateBackup.h"
#include "takeoffdb/TemplateChecks.h"
#include "takeoffdb/TemplateVersion.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FileIdentity.h"
#include "db/Transaction.h"
#include "db/WriteLock.h"
#include "office/OfficePaths.h"
#include "office/TargetDatabaseLock.h"
#include "platform/FolderSwap.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace krm::takeoffdb {
namespace {

const QString BoxTitle = QStringLiteral("-- 確認メッセージ --");
const QString Unchanged = QStringLiteral("\rテンプレートは変更していません。");
const QString OldTemplate = QStringLiteral("テンプレート（Hiroikhn.mdb）");
const QString NewTemplate = QStringLiteral("新しいテンプレート（Compact.mdb）");
const QString ConvertedRowsWait = QStringLiteral("コンバートした設定は Compact.mdb に入っています。");

} // namespace

ConversionRun::ConversionRun(QString dataFolder, MessageBoxes& boxes, ConversionView& view, FileReplacer replaceFile)
    : m_dataFolder(std::move(dataFolder))
    , m_templatePath(takeoffTemplatePath(m_dataFolder))
    , m_newTemplatePath(m_dataFolder + QStringLiteral("Compact.mdb"))
    , m_boxes(boxes)
    , m_view(view)
    , m_replaceFile(std::move(replaceFile))
{
}

ConversionRun::End ConversionRun::run()
{
    m_view.setBusy(true);
    m_message.clear();
    m_madeTemplate = false;
    const End end = convert();
    if (end != End::Converted && m_madeTemplate)
        removeMadeTemplate(end);
    m_oldTemplate.reset();
    m_view.setBusy(false);
    // Shown once the run has closed its files, so that no other program waits on them while the box is open.
    if (!m_message.isEmpty())
        m_boxes.ask(m_message, MsgButtons::Ok, MsgIcon::Warning, BoxTitle);
    return end;
}

ConversionRun::End ConversionRun::stop(End end, const QString& text)
{
    m_message = text;
    return end;
}

void ConversionRun::removeMadeTemplate(End end)
{
    // Held, the file goes with whatever was written into it. Not held because another program is writing it, it
    // stays: that program's writes would go with it.
    bool removed = false;
    try {
        if (m_oldTemplate && m_oldTemplate->holds()) {
            m_oldTemplate->remove();
            removed = true;
        }
    } catch (const db::DbError&) {
    }
    const bool heldElsewhere = !removed && !m_oldTemplate && end == End::InUse;
    m_oldTemplate.reset();
    if (heldElsewhere) {
        m_message += QStringLiteral("\rただし、この実行で Compact.mdb から作成した Hiroikhn.mdb は、"
                                    "他のプログラムが使用中のため残っています。");
        return;
    }
    if (!removed) {
        const Result<QString> host = winfs::hostPath(m_templatePath);
        removed = host && (QFile::remove(*host) || !QFileInfo::exists(*host));
    }
    if (removed)
        removed = removeStrayCompanions(m_templatePath).ok();
    if (!removed)
        m_message
            += QStringLiteral("\rただし、この実行で Compact.mdb から作成した Hiroikhn.mdb を削除できませんでした。");
}

ConversionRun::End ConversionRun::checkNewTemplateBeforeCopy()
{
    try {
        db::Database newTemplate = openDatabaseAt(m_newTemplatePath, ShortLockWait);
        newTemplate.refuseTriggersAndViews();
        if (Status sound = checkConvertedTemplate(newTemplate); !sound)
            return stop(End::NewTemplateDamaged, sound.message() + Unchanged);
        return End::Converted;
    } catch (const db::DbError& error) {
        if (error.number() == db::jet::Locked)
            return stop(End::InUse, databaseErrorText(NewTemplate, error) + Unchanged);
        return stop(
            End::NoNewTemplate, NewTemplate + QStringLiteral("を開けません。\r") + error.numberedText() + Unchanged);
    }
}

ConversionRun::End ConversionRun::convert()
{
    m_oldVersion = 0;
    m_newVersion = 0;
    m_skipped.clear();
    m_view.showDetail(QStringLiteral("データベース"));

    // The work copies that a killed run left beside the template and in Bak.
    removeLeftOversIn(m_dataFolder);
    removeLeftOversIn(m_dataFolder + QStringLiteral("Bak"));

    if (Status file = checkNewTemplateFile(m_newTemplatePath, m_templatePath); !file)
        return stop(End::NewTemplateRefused, file.message() + Unchanged);

    // Without a template the new one serves as its own old template, once it has passed the check it must pass
    // before it takes the template's name: a refused Compact.mdb must not stay behind as the template.
    const bool freshTemplate = !fileListed(m_templatePath);
    if (freshTemplate) {
        if (!fileListed(m_newTemplatePath))
            return stop(End::NoTemplate,
                QStringLiteral("テンプレート（Hiroikhn.mdb）も新しいテンプレート（Compact.mdb）も見つかりません。"
                               "\rコンバート出来ませんでした。"));
        if (const End checked = checkNewTemplateBeforeCopy(); checked != End::Converted)
            return checked;
        if (Status copied = copyTemplate(m_newTemplatePath, m_templatePath); !copied)
            return stop(End::NoTemplate,
                QStringLiteral("Compact.mdb から Hiroikhn.mdb を作成出来ませんでした。\r") + copied.message());
        m_madeTemplate = true;
    }

    fillLongNames();

    // From here until it is replaced no other program can write the old template: a write it takes would be
    // in neither the new template nor Bak.
    std::optional<db::WriteLock>& oldTemplate = m_oldTemplate;
    try {
        oldTemplate.emplace(db::WriteLock::hold(openDatabaseAt(m_templatePath, ShortLockWait)));
        // Templates are copied on into every takeoff database: one carrying a trigger or view is refused.
        oldTemplate->database().refuseTriggersAndViews();
        m_oldVersion = readTemplateVersion(oldTemplate->database());
    } catch (const db::DbError& error) {
        if (error.number() == db::jet::Locked)
            return stop(End::InUse, databaseErrorText(OldTemplate, error) + Unchanged);
        return stop(End::TemplateUnreadable,
            OldTemplate + QStringLiteral("を開けません。\r") + error.numberedText() + Unchanged);
    }
    if (!oldTemplate->database().hasTable(commonSpecificationTables()[StairSpecification2Table]))
        return stop(End::Refused, QStringLiteral("「コンバート出来ませんでした。基本値及び仕様を確認して下さい」"));

    // Checked before the backup: a second start after a conversion must not copy the converted template over
    // the copy of the one before it.
    if (!fileListed(m_newTemplatePath))
        return stop(End::NoNewTemplate, NewTemplate + QStringLiteral("がありません。") + Unchanged);
    std::optional<db::Database> newTemplate;
    try {
        newTemplate.emplace(openDatabaseAt(m_newTemplatePath, ShortLockWait));
        newTemplate->refuseTriggersAndViews();
        m_newVersion = readTemplateVersion(*newTemplate);
    } catch (const db::DbError& error) {
        if (error.number() == db::jet::Locked)
            return stop(End::InUse, databaseErrorText(NewTemplate, error) + Unchanged);
        return stop(
            End::NoNewTemplate, NewTemplate + QStringLiteral("を開けません。\r") + error.numberedText() + Unchanged);
    }

    TemplateBackup backup(m_dataFolder);
    m_view.showPhase(QStringLiteral("データベースのバックアップ"));
    if (Status staged = backup.stage(oldTemplate->database()); !staged)
        return stop(End::BackupFailed,
            QStringLiteral("テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r")
                + staged.message() + Unchanged);

    m_view.showPhase(QStringLiteral("データベースのコンバート"));
    if (const End carried = carryOver(oldTemplate->database(), *newTemplate, freshTemplate); carried != End::Converted)
        return carried;
    const End replaced = replace(std::move(*newTemplate), backup);
    if (replaced == End::Converted && !m_skipped.isEmpty() && m_message.isEmpty())
        m_message = QStringLiteral("コンバートしました。\r次のテーブルは旧テンプレートで読み込めなかったため、"
                                   "新しいテンプレートの値のままです。\r")
            + m_skipped.join(u'\r');
    return replaced;
}

ConversionRun::End ConversionRun::carryOver(db::Database& oldTemplate, db::Database& newTemplate, bool freshTemplate)
{
    QString table;
    try {
        db::Transaction transaction(newTemplate);
        // A template just made from Compact.mdb holds the new template's rows already.
        if (!freshTemplate) {
            SettingsCarryOver carry(oldTemplate, newTemplate, [this](const QString& text) { m_view.showDetail(text); });
            try {
                carry.run(m_oldVersion, m_newVersion);
            } catch (const db::DbError&) {
                table = carry.tableInWork();
                throw;
            }
            m_skipped = carry.skippedTables();
        }
        // The file as it is about to be committed, damaged pages that the carry-over never read included.
        if (Status sound = checkConvertedTemplate(newTemplate); !sound)
            return stop(End::NewTemplateDamaged, sound.message() + Unchanged);
        transaction.commit();
    } catch (const db::DbError& error) {
        if (error.number() == db::jet::Locked)
            return stop(End::InUse, databaseErrorText(NewTemplate, error) + Unchanged);
        const QString what = table.isEmpty() ? QStringLiteral("Compact.mdb ") : QStringLiteral("「%1」").arg(table);
        return stop(End::CarryOverFailed,
            what + QStringLiteral("をコンバート出来ませんでした。\r") + error.numberedText() + Unchanged);
    }
    return End::Converted;
}

ConversionRun::End ConversionRun::replace(db::Database&& newTemplate, TemplateBackup& backup)
{
    const auto failed = [this](const QString& reason) {
        return stop(End::ReplaceFailed,
            QStringLiteral("新しいテンプレートを Hiroikhn.mdb に出来ませんでした。\r") + reason
                + QStringLiteral("\rHiroikhn.mdb は元のままです。") + ConvertedRowsWait);
    };
    // Compact.mdb stays locked until it has the template's name: no other program's write comes between its
    // check and the rename.
    std::optional<db::WriteLock> held;
    db::FileIdentity checked;
    try {
        held.emplace(db::WriteLock::hold(std::move(newTemplate)));
        checked = db::fileIdentityOf(held->database());
    } catch (const db::DbError& error) {
        return failed(databaseErrorText(QStringLiteral("Compact.mdb"), error));
    }
    const Result<QString> templateHost = winfs::hostPath(m_templatePath);
    if (!templateHost)
        return failed(templateHost.message());
    const Result<QString> newTemplateHost = winfs::hostPath(m_newTemplatePath);
    if (!newTemplateHost)
        return failed(newTemplateHost.message());
    const QString folder = QFileInfo(*templateHost).absolutePath();

    // A journal beside the template's name would be applied to the new file. The old template is locked, so a
    // journal there is a left-over that no writer is using.
    if (Status cleared = removeStrayCompanions(m_templatePath); !cleared)
        return failed(cleared.message());

    // The new template reaches the medium before the name changes, and the name after it: a power cut leaves one
    // whole template. The file is synced through its held connection: a
    // handle of our own would give up the lock when it is closed.
    try {
        held->database().syncFile();
    } catch (const db::DbError& error) {
        return failed(databaseErrorText(QStringLiteral("Compact.mdb"), error));
    }
    if (Status synced = folderswap::syncFolder(folder, m_dataFolder); !synced)
        return failed(synced.message());
    if (m_beforeRename)
        m_beforeRename();
    // The lock holds the checked file's content, the rename goes by name: another program may have put another
    // file under the name since.
    if (db::identityAt(*newTemplateHost) != checked)
        return stop(End::ReplaceFailed,
            QStringLiteral("新しいテンプレートを Hiroikhn.mdb に出来ませんでした。\r"
                           "Compact.mdb は検査したファイルではなくなっています（他のプログラムが置き換えました）。")
                + Unchanged);
    // The earlier copy in Bak is replaced only now, once nothing but the rename is left: every stop before it
    // leaves that copy as it was. The copy and its folder are synced before the rename.
    if (Status promoted = backup.promote(); !promoted)
        return stop(End::BackupFailed,
            QStringLiteral("テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r")
                + promoted.message() + Unchanged + ConvertedRowsWait);
    if (Status replaced = m_replaceFile(m_newTemplatePath, m_templatePath); !replaced)
        return failed(replaced.message());
    // One that came between the removal and the rename goes while the new template is still held: no program
    // can have applied it yet, and the folder's sync below takes its removal to the medium.
    if (Status cleared = removeStrayCompanions(m_templatePath); !cleared)
        return stop(End::Converted,
            QStringLiteral("コンバートしましたが、") + cleared.message()
                + QStringLiteral("\r他のプログラムで Hiroikhn.mdb を開く前に削除してください。"));
    if (Status synced = folderswap::syncFolder(folder, m_dataFolder); !synced)
        return stop(End::Converted,
            QStringLiteral("コンバートしましたが、ディスクへの書き込みを確かめられませんでした。\r")
                + synced.message());
    return End::Converted;
}

void ConversionRun::fillLongNames()
{
    const Result<int> filled = fillLongProjectNames(registryDbPath(m_dataFolder));
    if (filled)
        return;
    m_view.setBusy(false);
    m_boxes.ask(QStringLiteral("長い工事名を設定出来ませんでした。\r") + filled.message()
            + QStringLiteral("\r長い工事名の設定を省略して続けます。"),
        MsgButtons::Ok, MsgIcon::Warning, BoxTitle);
    m_view.setBusy(true);
}

} // namespace krm::takeoffdb
