#pragma once
// The five data kinds of a backup set, as one table. A kind is named in the backup folder by its stem
// (volumes kbackup.001, kbackup.002, ..., information file kbackup.inf), titled in its information file, and
// shown to the user by its prompt word in the kind prompt, its medium prompt and its closing messages.
// Writers, collectors and the reader of sets all take their names and texts from here.

#include <QString>

#include <array>

namespace krm {

enum class BackupKind { Processing, Takeoff, HandDrawn, FloorPlan, Wooden };

struct BackupKindInfo {
    BackupKind kind;
    QString stem; // spelled exactly so in the backup folder
    QString title; // line 1 of the information file
    QString promptWord; // "加工帳データ ": the kind prompt of the backup run, trailing blank included
    // The medium prompt reads count + "個中" + (k + 1) + mediumPromptTail.
    QString mediumPromptTail;
    // Closing messages under floppy behaviour; empty: the kind shows none.
    QString successText;
    QString noDataText;
    // Windows path of the source; %1 stands for the name or path the writer is given (the data path, the
    // takeoff name, the archive path); a path without %1 is fixed.
    QString source;
    // The project's row names the source (its data path): a missing source is a failure, not "no data".
    bool sourceRequired = false;
};

const BackupKindInfo& backupKindInfo(BackupKind kind);

// Every kind, in the order of the table above.
const std::array<BackupKind, 5>& allBackupKinds();

// The message of a kind that could not be backed up, in the form of the packing errors:
// "★☆　加工帳データ エラー　加工帳データはバックアップされていません！！　☆★" + CR + the reason.
QString kindFailureMessage(BackupKind kind, const QString& reason);

} // namespace krm
