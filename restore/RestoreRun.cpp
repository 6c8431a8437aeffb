#include "restore/RestoreRun.h"

#include "backupset/ProjectRecordFile.h"
#include "backupset/SiteNames.h"
#include "db/DbError.h"
#include "office/FamilyState.h"
#include "office/ProjectTable.h"
#include "office/TextNumbers.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "restore/ProjectRowRefill.h"
#include "restore/ReceiveStamp.h"
#include "restore/SetReader.h"
#include "restore/SourceList.h"

#include <QStringList>

#include <optional>

namespace krm {
namespace {

bool isFloppy(const QString& drive)
{
    return drive == QLatin1String("a:") || drive == QLatin1String("A:");
}

// A presence test that cannot be carried out (no medium in the drive) counts as met, so that on the floppy
// drive the kind prompt then asks for the medium.
bool present(const QString& winPath)
{
    const winpath::SplitPath parts = winpath::split(Drives::instance().absolute(winPath));
    if (!Drives::instance().isReady(parts.drive))
        return true;
    return winfs::fileExists(winPath);
}

struct KindStep {
    BackupKind kind;
    const char16_t* leadIn;
};

} // namespace

QString restoreKindName(BackupKind kind)
{
    switch (kind) {
    case BackupKind::FloorPlan:
        return QStringLiteral("伏図データ");
    case BackupKind::Wooden:
        return QStringLiteral("木造データ");
    case BackupKind::Takeoff:
        return QStringLiteral("ひろいデータ");
    case BackupKind::Processing:
        return QStringLiteral("加工帳データ");
    case BackupKind::HandDrawn:
        return QStringLiteral("手書き加工帳形状データ");
    }
    return QString();
}

bool restoreSucceeded(const std::vector<std::pair<BackupKind, RestoreOutcome>>& kinds)
{
    bool processingPlaced = false;
    for (const auto& [kind, outcome] : kinds) {
        if (outcome.state == RestoreOutcome::State::Failed)
            return false;
        if (kind == BackupKind::Processing && outcome.state == RestoreOutcome::State::Placed)
            processingPlaced = true;
    }
    return processingPlaced;
}

QString restoreSuccessText(const QString& sourceName, const QString& siteNumber)
{
    return sourceName + QStringLiteral(" を ") + QStringLiteral("\r\r") + QStringLiteral("  このコンピュータの[ ")
        + siteNumber + QStringLiteral("番 ]にリストアしました。") + QStringLiteral("\r\r")
        + QStringLiteral(" 　　　　　　　　　　ＯＫをクリックして下さい。");
}

QString restoreFailureText(const std::vector<std::pair<BackupKind, RestoreOutcome>>& kinds)
{
    QStringList names;
    bool processingPlaced = false;
    for (const auto& [kind, outcome] : kinds) {
        if (outcome.state == RestoreOutcome::State::Failed)
            names << restoreKindName(kind);
        if (kind == BackupKind::Processing && outcome.state == RestoreOutcome::State::Placed)
            processingPlaced = true;
    }
    if (!processingPlaced && !names.contains(restoreKindName(BackupKind::Processing)))
        names << restoreKindName(BackupKind::Processing);
    return QStringLiteral("リストアできなかったデータがあります。\r") + names.join(QLatin1Char('\r'));
}

RestoreRun::Outcome RestoreRun::run(const RestoreRequest& request, const SourceList& sources)
{
    m_view.focusExit();
    Outcome outcome;

    // The boxes: a source number of one to three digits that the list holds, a target number likewise.
    if (!isProjectNumberText(request.sourceText)) {
        m_boxes.inform(QStringLiteral("リストア元工事ＮＯを１～３桁の数字で入力して下さい。"));
        return outcome;
    }
    if (!m_view.listSetsOf(request.drive))
        return outcome;
    const qint64 sourceNumber = leadingNumber(request.sourceText);
    int sourceRow = -1;
    for (int row = 0; row <= sources.lastListedRow() && row < sources.store().rowCount(); ++row) {
        if (!sources.store().numberText(row).isEmpty() && sources.store().numberAt(row) == sourceNumber) {
            sourceRow = row;
            break;
        }
    }
    if (sourceRow < 0) {
        m_boxes.inform(QStringLiteral("リストア元工事ＮＯ %1 はリストにありません。").arg(sourceNumber));
        return outcome;
    }
    const QString sourceName = sources.store().nameAt(sourceRow);
    if (!isProjectNumberText(request.targetText)) {
        m_boxes.inform(QStringLiteral("リストア先工事ＮＯを１～３桁の数字で入力して下さい。"));
        m_view.focusTarget();
        return outcome;
    }
    const qint64 targetNumber = leadingNumber(request.targetText);
    if (targetNumber == m_state.currentProjectNo) {
        m_boxes.inform(QStringLiteral("現在選択中の現場にデータを戻すことは出来ません\r　　\r他の現場番号を入力するか、"
                                      "メニューに戻って現場を変更してください"));
        m_view.focusTarget();
        return outcome;
    }

    const QString sourceFolder = request.drive + QStringLiteral("\\krmback\\GENBA")
        + QStringLiteral("%1").arg(sourceNumber, 3, 10, QLatin1Char('0')) + QStringLiteral("\\");
    const QString recordPath = sourceFolder + QStringLiteral("KOJFILE.DAT");

    SchemaInfo schema;
    QString dataPath;
    try {
        schema = probeSchema(m_state.registry());
        const db::QueryResult rows = m_state.registry().query(
            QStringLiteral("SELECT データパス FROM 工事テーブル WHERE 番号 = ?"), { db::Value(targetNumber) });
        if (rows.isEmpty()) {
            outcome.end = End::NoTarget;
            return outcome;
        }
        dataPath = rows.at(0, 0).toText();
    } catch (const db::DbError&) {
        outcome.end = End::NoTarget;
        return outcome;
    }
    if (dataPath.isEmpty()) {
        outcome.end = End::NoTarget;
        return outcome;
    }
    // The target's data path names every file the restore replaces.
    if (!isAcceptableDataPath(dataPath)) {
        m_boxes.inform(refusedDataPathMessage(dataPath));
        return outcome;
    }

    m_view.showRestMessage(true);
    const SiteNames names = SiteNames::of(dataPath);
    const bool floppy = isFloppy(request.drive);
    SetReader reader(m_boxes, m_pump, RestoreSource { request.drive, sourceNumber }, m_archiver);

    // The set's record must be there and be the source project's before the first kind touches anything; on
    // the floppy drive it is looked at once the medium of the first kind is in.
    bool recordChecked = false;
    const auto recordIsGood = [&]() {
        if (recordChecked)
            return true;
        const auto record = readProjectRecord(recordPath);
        if (!record || record->row.number() != sourceNumber) {
            m_boxes.inform(QStringLiteral("リストア元のデータが正しくありません。"));
            return false;
        }
        recordChecked = true;
        return true;
    };
    const auto confirmed = [&](const QString& leadIn, const QString& value) {
        if (!floppy)
            return true;
        const QString text = sourceName + leadIn + value + QStringLiteral(" ]にリストアします。\r")
            + QStringLiteral("バックアップしたメディアを ") + request.drive
            + QStringLiteral(" ドライブにセットして下さい。");
        return m_boxes.ask(text, MsgButtons::YesNo, MsgIcon::Information, QString()) == MsgAnswer::Yes;
    };

    bool anyPlaced = false;
    std::optional<ProjectRecord> lastRecord;
    const auto refill = [&](LongNameDefault longName) {
        if (!anyPlaced)
            return;
        const auto refilled = refillProjectRow(m_state.registry(), targetNumber, recordPath, schema.level, longName);
        ++outcome.refills;
        if (refilled)
            lastRecord = refilled->record;
    };
    // Runs one kind; false when the run must stop because the set's record is not right.
    const auto runKind = [&](BackupKind kind, auto&& restore) {
        if (!recordIsGood())
            return false;
        const RestoreOutcome result = restore();
        if (result.state == RestoreOutcome::State::Placed)
            anyPlaced = true;
        outcome.kinds.emplace_back(kind, result);
        return true;
    };
    const auto stopRefused = [&]() {
        outcome.end = End::Refused;
        m_view.showRestMessage(false);
        m_view.focusExit();
        return outcome;
    };

    const QString heimenInf = sourceFolder + QStringLiteral("Heibackup.inf");
    if (present(heimenInf) && confirmed(QStringLiteral("の伏図データを [ "), names.siteSuffix)) {
        if (!runKind(BackupKind::FloorPlan,
                [&] { return reader.Restore_HeimenData(sourceFolder, dataPath, names.siteSuffix); }))
            return stopRefused();
        refill(LongNameDefault::Empty);
    }
    if (present(sourceFolder + QStringLiteral("Mokbackup.inf"))
        && confirmed(QStringLiteral("の木造データを [ "), names.siteSuffix)) {
        if (!runKind(BackupKind::Wooden,
                [&] { return reader.Restore_MokuzoData(sourceFolder, dataPath, names.siteSuffix); }))
            return stopRefused();
        refill(LongNameDefault::Empty);
    }
    // The floor-plan set counts for the takeoff data too: the takeoff step then says itself that it has none.
    if ((present(heimenInf) || present(sourceFolder + QStringLiteral("Hbackup.inf")))
        && confirmed(QStringLiteral("のひろいデータを [ "), names.takeoffName)) {
        if (!runKind(BackupKind::Takeoff,
                [&] { return reader.Restore_HiroiData(sourceFolder, dataPath, names.takeoffName); }))
            return stopRefused();
        refill(LongNameDefault::ProjectName);
    }

    const bool processingThere
        = request.drive == QLatin1String("a:") || present(sourceFolder + QStringLiteral("kbackup.inf"));
    if (!processingThere || !confirmed(QStringLiteral("加工帳データを [ "), dataPath)) {
        outcome.end = End::NoProcessingData;
        m_view.showRestMessage(false);
        m_view.focusExit();
        return outcome;
    }
    if (!runKind(BackupKind::Processing, [&] { return reader.Restore_VovizData(sourceFolder, dataPath); }))
        return stopRefused();
    if ((request.drive == QLatin1String("a:") || present(sourceFolder + QStringLiteral("KBbackup.inf")))
        && confirmed(QStringLiteral("手書き加工帳形状データを [ "), dataPath))
        runKind(BackupKind::HandDrawn, [&] { return reader.Restore_TegakiData(sourceFolder, dataPath); });

    refill(LongNameDefault::ProjectName);
    m_view.refreshProjects();
    if (lastRecord) {
        const SourceProject source { lastRecord->row.number(), lastRecord->row.name() };
        for (const auto& [kind, result] : outcome.kinds) {
            if (result.state != RestoreOutcome::State::Placed)
                continue;
            if (kind == BackupKind::Processing) {
                outcome.processingStamped = stampProcessingRowsReceived(dataPath, source).transferColumnsFound;
            }
            if (kind == BackupKind::Takeoff) {
                outcome.registrationsStamped = stampRegistrationsReceived(dataPath, source).transferColumnsFound;
            }
        }
    }

    outcome.end = End::Completed;
    if (restoreSucceeded(outcome.kinds))
        (void)m_boxes.ask(
            restoreSuccessText(sourceName, names.siteNumber), MsgButtons::OkCancel, MsgIcon::Information, QString());
    else
        m_boxes.inform(restoreFailureText(outcome.kinds));
    m_view.showRestMessage(false);
    m_view.focusExit();
    return outcome;
}

} // namespace krm
