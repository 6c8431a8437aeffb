#pragma once
// DelTegakiFolder: empties a project's hand-drawn folder \KRM\DATA\<site folder name>\ on the current drive
// after its backup: every file of it is deleted; folders inside it and the folder itself stay. It is the same
// folder that the backup lists and packs (KindFiles.h), so what is deleted is what was backed up. Unless the
// no-confirmation mark is set, the notice "手書き読み取りのデータを消します。" / "消すにはかなり時間がかかる
// 場合があります。" (title "削除確認") comes first; it offers no way to stop. Afterwards appDrive\KRM\DATA is the
// current folder of the program's drive.
//
// The deletions go through the project's guard (WipeGuard.h): when a file of the project changed after its
// backup, or is in no set, nothing is deleted and that is the failure. A file that cannot be deleted ends it
// with that failure (the files deleted before it stay deleted).

#include "platform/Result.h"

#include <QString>

namespace krm {
class MessageBoxes;
} // namespace krm

namespace krm::reset {

class ResetTarget;
class WipeGuard;
class WipeView;

Status DelTegakiFolder(const ResetTarget& target, const QString& appDrive, bool noConfirmation, MessageBoxes& boxes,
    WipeView& view, WipeGuard& guard);

} // namespace krm::reset
