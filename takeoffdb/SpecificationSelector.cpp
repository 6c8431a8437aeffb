#include "takeoffdb/SpecificationSelector.h"

#include "takeoffdb/SpecificationSetCopy.h"
#include "takeoffdb/TakeoffFiles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "platform/MessageBoxes.h"
#include "platform/PrivateProfile.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

namespace krm {

namespace {

const QString DataFolder = QStringLiteral("\\Krm\\Data\\");

} // namespace

std::optional<QString> takeoffDbNameFor(const QString& siteDbName)
{
    const QString number = siteDbName.mid(5, 3);
    if (number.size() != 3)
        return std::nullopt;
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return QStringLiteral("Hiroi") + number + QStringLiteral(".mdb");
}

SpecificationSelector::SpecificationSelector(MessageBoxes& boxes)
    : m_boxes(boxes)
{
}

void SpecificationSelector::tell(const QString& text)
{
    m_boxes.ask(text, MsgButtons::Ok, MsgIcon::Warning);
}

bool SpecificationSelector::load()
{
    return prepareTakeoffDatabase() && readSetNames();
}

bool SpecificationSelector::prepareTakeoffDatabase()
{
    const Result<QString> siteDbName = profile::readString(QStringLiteral("データ"), QStringLiteral("選択ＤＢ名"),
        QString(), 80, DataFolder + QStringLiteral("STEEL.INI"));
    if (!siteDbName) {
        tell(QStringLiteral("STEEL.INI を読めません。\r") + siteDbName.message());
        return false;
    }
    const std::optional<QString> name = takeoffDbNameFor(*siteDbName);
    if (!name) {
        tell(QStringLiteral("STEEL.INI の選択ＤＢ名が正しくありません。\r選択ＤＢ名＝") + *siteDbName);
        return false;
    }
    m_takeoffDbPath = DataFolder + *name;
    if (fileListed(m_takeoffDbPath))
        return true;
    const QString templatePath = DataFolder + QStringLiteral("Hiroikhn.mdb");
    // A trigger or view of the template would be copied into the new takeoff database with it.
    try {
        openDatabaseAt(templatePath).refuseTriggersAndViews();
    } catch (const db::DbError& error) {
        tell(QStringLiteral("%1 をテンプレート（Hiroikhn.mdb）から作成出来ませんでした。\r").arg(*name)
            + error.numberedText());
        return false;
    }
    // The copy is written under a temporary name and renamed, so a failed copy leaves no half database.
    if (Status copied = winfs::copyFile(templatePath, m_takeoffDbPath); !copied) {
        tell(QStringLiteral("%1 をテンプレート（Hiroikhn.mdb）から作成出来ませんでした。\r").arg(*name)
            + copied.message());
        return false;
    }
    return true;
}

bool SpecificationSelector::readSetNames()
{
    m_setNames.fill(QString());
    const QString name = winpath::fileName(m_takeoffDbPath);
    std::optional<db::Database> takeoff;
    try {
        takeoff.emplace(openDatabaseAt(m_takeoffDbPath));
        takeoff->refuseTriggersAndViews();
    } catch (const db::DbError& error) {
        tell(QStringLiteral("%1 を開けません。\r").arg(name) + error.numberedText());
        return false;
    }
    try {
        const db::TableRows names = db::TableRows::read(*takeoff, QStringLiteral("仕様名"));
        for (int i = 0; i < 6 && i < names.fieldCount() && !names.isEmpty(); ++i)
            m_setNames[static_cast<size_t>(i)] = names.value(0, i).toText();
        return true;
    } catch (const db::DbError& error) {
        tell(QStringLiteral("%1 の仕様名を読めません。\r").arg(name) + error.numberedText());
        return false;
    }
}

int SpecificationSelector::preselectedSet() const
{
    for (size_t i = 0; i < m_setNames.size(); ++i) {
        if (!m_setNames[i].isEmpty())
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool SpecificationSelector::confirm(int set)
{
    if (set < 1 || set > 6 || m_setNames[static_cast<size_t>(set - 1)].isEmpty()) {
        tell(QStringLiteral("選択できる仕様書がありません。\r何も変更していません。"));
        return false;
    }
    try {
        db::Database takeoff = openDatabaseAt(m_takeoffDbPath);
        const std::optional<SetCopyFailure> failure = copySpecificationSet(takeoff, set);
        if (!failure)
            return true;
        tell(QStringLiteral("仕様書をコピー出来ませんでした。\rテーブル：%1\r").arg(failure->table) + failure->reason
            + QStringLiteral("\r何も変更していません。"));
    } catch (const db::DbError& error) {
        tell(QStringLiteral("%1 を開けません。\r").arg(winpath::fileName(m_takeoffDbPath)) + error.numberedText());
    }
    return false;
}

} // namespace krm
