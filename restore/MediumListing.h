#pragma once
// The backup folder of a medium (\krmback), listed once for a whole scan: its set folders by name without
// regard to case, each a folder reached without a link. A scan of 999 project numbers then looks each set up
// in the listing instead of resolving every path anew, component by component, on the medium.
//
// A drive that is not ready, a medium without the folder and a backup folder that is a link list nothing.
// Where two folders differ only in case, the one spelled as asked wins, else the first in name order.

#include "backupset/KeptSets.h"
#include "backupset/ProjectRecordFile.h"
#include "platform/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace krm::restore {

class MediumListing {
public:
    static MediumListing of(const QString& drive);

    // The project record of the set in the folder of that name (GENBA001), read as readProjectRecord reads
    // it: a link, no regular file or one too large is refused. Fails when the set is not there.
    Result<ProjectRecord> readRecord(const QString& setFolderName) const;

    // Whether the medium has a set folder of that name.
    bool hasSet(const QString& setFolderName) const { return !setFolder(setFolderName).isEmpty(); }

    // The sets a reset kept of that site folder name (KeptSets.h), the most recently kept first.
    // Valid while the listing lives.
    const std::vector<KeptSet>& keptSetsOf(const QString& siteFolderName) const;

private:
    // The host folder of a set, reached without regard to case; empty when there is none.
    QString setFolder(const QString& name) const;

    QString m_drive;
    QString m_hostRoot;
    QHash<QString, QStringList> m_setFolders; // by case-folded name: the spellings, in name order
    QHash<QString, std::vector<KeptSet>> m_keptSets; // by case-folded site folder name, the most recent first
};

} // namespace krm::restore
