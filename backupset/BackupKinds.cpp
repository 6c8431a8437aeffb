#include "backupset/BackupKinds.h"

namespace krm {
namespace {

const QString kTailWithHardDisk = QStringLiteral("番目のメディアを入れて下さい（ハードディスクならそのままＯＫ）");
const QString kTail = QStringLiteral("番目のメディアを入れて下さい");

const std::array<BackupKindInfo, 5>& table()
{
    static const std::array<BackupKindInfo, 5> kinds { {
        { BackupKind::Processing, QStringLiteral("kbackup"), QStringLiteral("kakoubackup Information File"),
            QStringLiteral("加工帳データ "), kTailWithHardDisk, QStringLiteral("加工帳のバックアップできました。"),
            QStringLiteral("加工帳のデータがありませんでした。"), QStringLiteral("\\krm\\data\\%1"), true },
        { BackupKind::Takeoff, QStringLiteral("Hbackup"), QStringLiteral("hiroibackup Information File"),
            QStringLiteral("ひろいデータ "), kTail, QStringLiteral("ひろいデータのバックアップできました。"),
            QStringLiteral("ひろいデータはありませんでした！！！"), QStringLiteral("\\krm\\data\\%1") },
        { BackupKind::HandDrawn, QStringLiteral("KBbackup"), QStringLiteral("TEGAKIKAKOU Information File"),
            QStringLiteral("手書き加工帳データ "), kTailWithHardDisk,
            QStringLiteral("手書き加工帳のバックアップできました。"),
            QStringLiteral("手書き加工帳のデータがありませんでした。"), QStringLiteral("\\krm\\data\\genbabmp.lzh") },
        { BackupKind::FloorPlan, QStringLiteral("Heibackup"), QStringLiteral("heimenbackup Information File"),
            QStringLiteral("伏図データ "), kTail, QStringLiteral("伏図データのバックアップできました。"),
            QStringLiteral("伏図データはありませんでした！！！"), QStringLiteral("%1") },
        { BackupKind::Wooden, QStringLiteral("Mokbackup"), QStringLiteral("Mokmenbackup Information File"),
            QStringLiteral("木造データ "), kTail, QString(), QString(), QStringLiteral("%1") },
    } };
    return kinds;
}

} // namespace

const BackupKindInfo& backupKindInfo(BackupKind kind)
{
    return table().at(static_cast<std::size_t>(kind));
}

const std::array<BackupKind, 5>& allBackupKinds()
{
    static const std::array<BackupKind, 5> kinds { BackupKind::Processing, BackupKind::Takeoff, BackupKind::HandDrawn,
        BackupKind::FloorPlan, BackupKind::Wooden };
    return kinds;
}

QString kindFailureMessage(BackupKind kind, const QString& reason)
{
    const QString name = backupKindInfo(kind).promptWord.trimmed();
    return QStringLiteral("★☆　%1 エラー　%1はバックアップされていません！！　☆★\r%2").arg(name, reason);
}

} // namespace krm
