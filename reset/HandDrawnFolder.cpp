/*
 * Shows the notice unless told not to, then asks the project's guard to delete the files of the
 * hand-drawn folder. After that it makes the data folder of appDrive current.
 */
#include "reset/HandDrawnFolder.h"

#include "backupset/KindFiles.h"
#include "office/OfficePaths.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "reset/ResetTarget.h"
#include "reset/WipeGuard.h"
#include "reset/WipeView.h"

namespace krm::reset {

Status DelTegakiFolder(const ResetTarget& target, const QString& appDrive, bool noConfirmation, MessageBoxes& boxes,
    WipeView& view, WipeGuard& guard)
{
    if (!noConfirmation) // a box with OK alone: its answer says nothing
        (void)boxes.ask(
            QStringLiteral("手書き読み取りのデータを消します。\r\n消すにはかなり時間がかかる場合があります。"),
            MsgButtons::Ok, MsgIcon::Information, QStringLiteral("削除確認"));
    const BusyPointer busy(view);
    const QString folder = projectFolder(BackupKind::HandDrawn, target.names());
    // The "\*.*" pattern covers the folder's own files, and the guard's failure is returned before
    // the current folder changes.
    if (const Result<int> removed = guard.removeMatching(folder + QStringLiteral("\\*.*")); !removed)
        return removed.status();
    // Failing to change the current folder is the result, even though the deletions already
    // happened.
    return Drives::instance().setCurrentFolder(appDrive + dataFolder());
}

} // namespace krm::reset
