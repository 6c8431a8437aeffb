/*
 * Carries out the selector's work behind the window. load removes leftovers from a killed run.
 * prepareTakeoffDatabase then derives the takeoff database path from STEEL.INI and creates the
 * file from the template when it is absent. readSetNames fills m_setNames from 仕様名. confirm checks
 * the chosen number against those names and hands the copy to copySpecificationSet. Every failure
 * goes through tell, which drops the hourglass before its box; BusyStep raises the hourglass for
 * the length of load and confirm and drops it when the step ends.
 */
#include "takeoffdb/SpecificationSelector.h"

#include "takeoffdb/SpecificationSetCopy.h"
#include "takeoffdb/TakeoffFiles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "office/OfficePaths.h"
#include "office/SelectedSiteDatabase.h"
#include "office/SiteDatabaseName.h"
#include "platform/MessageBoxes.h"
#include "platform/WinPath.h"

namespace krm::takeoffdb {
namespace {

// The hourglass for one step of the window; a box the step shows switches it off first.
class BusyStep {
public:
    // The step keeps only a reference to the callback, so the selector's m_showBusy must outlive
    // it; both uses are locals inside member functions.
    explicit BusyStep(const SpecificationSelector::ShowBusy& showBusy)
        : m_showBusy(showBusy)
    {
        if (m_showBusy)
            m_showBusy(true);
    }
    ~BusyStep()
    {
        if (m_showBusy)
            m_showBusy(false);
    }
    BusyStep(const BusyStep&) = delete;
    BusyStep& operator=(const BusyStep&) = delete;

private:
    const SpecificationSelector::ShowBusy& m_showBusy;
};

} // namespace

std::optional<QString> takeoffDbNameFor(const QString& siteDbName)
{
    // The characters 6 to 8 of anything but a site database's name could name another project's file.
    if (!isSiteDatabaseName(siteDbName))
        return std::nullopt;
    // mid(5, 3) is zero-based, so it takes the sixth to eighth characters of the name.
    return QStringLiteral("Hiroi") + siteDbName.mid(5, 3) + QStringLiteral(".mdb");
}

SpecificationSelector::SpecificationSelector(MessageBoxes& boxes, ShowBusy showBusy)
    : m_boxes(boxes)
    , m_showBusy(std::move(showBusy))
{
}

void SpecificationSelector::tell(const QString& text)
{
    // The box is modal, so the hourglass is switched off first; BusyStep's destructor switches it
    // off again when the step ends.
    if (m_showBusy)
        m_showBusy(false);
    m_boxes.ask(text, MsgButtons::Ok, MsgIcon::Warning);
}

bool SpecificationSelector::load()
{
    const BusyStep busy(m_showBusy);
    // The work copy of a takeoff database that a killed run left.
    removeLeftOversIn(dataFolder());
    // Names are read only when the takeoff database is ready; whichever step returns false has
    // already shown its message.
    return prepareTakeoffDatabase() && readSetNames();
}

bool SpecificationSelector::prepareTakeoffDatabase()
{
    const Result<QString> siteDbName = readSelectedSiteDbName(steelIniPath());
    if (!siteDbName) {
        tell(QStringLiteral("STEEL.INI を読めません。\r") + siteDbName.message());
        return false;
    }
    const std::optional<QString> name = takeoffDbNameFor(*siteDbName);
    if (!name) {
        tell(refusedSiteDatabaseNameText(*siteDbName));
        return false;
    }
    m_takeoffDbPath = dataFile(*name);
    m_madeTakeoffDb = false;
    // An existing takeoff database is used as it is and never replaced by the template.
    if (fileListed(m_takeoffDbPath))
        return true;
    // The copy is checked as the office checks a copy of a database: a trigger or view of the template would be
    // copied into the new takeoff database with it.
    if (Status copied = copyTemplate(takeoffTemplatePath(), m_takeoffDbPath); !copied) {
        tell(QStringLiteral("%1 をテンプレート（Hiroikhn.mdb）から作成出来ませんでした。\r").arg(*name)
            + withInUseAdvice(copied.message()));
        return false;
    }
    // Set only after a successful copy; unchangedText uses it to tell the user that the file was
    // made but no set was copied.
    m_madeTakeoffDb = true;
    return true;
}

bool SpecificationSelector::readSetNames()
{
    // Cleared first, so a failure below leaves every name empty and preselectedSet gives 0.
    m_setNames.fill(QString());
    const QString name = winpath::fileName(m_takeoffDbPath);
    std::optional<db::Database> takeoff;
    try {
        takeoff.emplace(openDatabaseAt(m_takeoffDbPath, ShortLockWait));
        // Inside the same try as the open, so a DbError from this check is reported like an open
        // failure.
        takeoff->refuseTriggersAndViews();
    } catch (const db::DbError& error) {
        // A lock gives the in-use text with advice; any other error gives "cannot open" with the
        // error number and text.
        tell(error.number() == db::jet::Locked
                ? databaseErrorText(name, error)
                : QStringLiteral("%1 を開けません。\r").arg(name) + error.numberedText());
        return false;
    }
    try {
        const db::TableRows names = db::TableRows::read(*takeoff, QStringLiteral("仕様名"));
        // Reads at most six names, never beyond the table's fields, and none from an empty table;
        // with four fields, sets 5 and 6 stay empty.
        for (int i = 0; i < 6 && i < names.fieldCount() && !names.isEmpty(); ++i)
            m_setNames[static_cast<size_t>(i)] = names.value(0, i).toText();
        return true;
    } catch (const db::DbError& error) {
        tell(error.number() == db::jet::Locked
                ? databaseErrorText(name, error)
                : QStringLiteral("%1 の仕様名を読めません。\r").arg(name) + error.numberedText());
        return false;
    }
}

QString SpecificationSelector::unchangedText() const
{
    // A takeoff database this run made from the template stays: it is sound, and the next start uses it.
    if (m_madeTakeoffDb)
        return QStringLiteral("\r%1 はテンプレートから作成しました。仕様書はコピーしていません。")
            .arg(winpath::fileName(m_takeoffDbPath));
    return QStringLiteral("\r何も変更していません。");
}

int SpecificationSelector::preselectedSet() const
{
    // The first named set wins; for names "", "B", "C" the result is 2.
    for (size_t i = 0; i < m_setNames.size(); ++i) {
        if (!m_setNames[i].isEmpty())
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool SpecificationSelector::confirm(int set)
{
    const BusyStep busy(m_showBusy);
    // Set 0 (no button checked), an out-of-range number, or a set without a name lands here, and
    // nothing is written.
    if (set < 1 || set > 6 || m_setNames[static_cast<size_t>(set - 1)].isEmpty()) {
        tell(QStringLiteral("選択できる仕様書がありません。") + unchangedText());
        return false;
    }
    const QString name = winpath::fileName(m_takeoffDbPath);
    try {
        db::Database takeoff = openDatabaseAt(m_takeoffDbPath, ShortLockWait);
        const std::optional<SetCopyFailure> failure = copySpecificationSet(takeoff, set);
        // Success shows no box; the window ends the program right after.
        if (!failure)
            return true;
        const QString table
            = failure->table.isEmpty() ? QString() : QStringLiteral("テーブル：%1\r").arg(failure->table);
        tell(QStringLiteral("仕様書をコピー出来ませんでした。\r") + table + failure->reason + unchangedText());
    } catch (const db::DbError& error) {
        tell(error.number() == db::jet::Locked
                ? databaseErrorText(name, error)
                : QStringLiteral("%1 を開けません。\r").arg(name) + error.numberedText());
    }
    // Both failure paths reach here only after their box has been shown.
    return false;
}

} // namespace krm::takeoffdb
