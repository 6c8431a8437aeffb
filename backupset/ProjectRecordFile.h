#pragma once
// The project record file (setnames::projectRecordPath): one line of the 44 values of a ProjectRow, separated
// by commas, texts between double quotes, integers in decimal, CP932 with CR LF. A copy travels in every set.
//
// A double quote inside a text is written doubled and read back as one; records without quotes read as they
// always did. Older sets hold records of 42, 18 or 17 values; the reader takes the longest layout whose
// values all read and fit their types.

#include "backupset/BackupKinds.h"
#include "office/ProjectRow.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace krm {

// RecordLayout 3, 2, 1, 0: records of 44, 42, 18 and 17 values.
enum class RecordLayout { Values17 = 0, Values18 = 1, Values42 = 2, Values44 = 3 };
int valueCount(RecordLayout layout);

struct ProjectRecord {
    ProjectRow row; // fields beyond the layout keep their initial values
    RecordLayout layout = RecordLayout::Values44;
};

// The record's bytes, line end included. Fails when a text has characters CP932 cannot hold: a record must
// never carry a changed name.
Result<QByteArray> encodeProjectRecord(const ProjectRow& row);

// Write_ProjectRecord: creates or replaces the file (by a temporary file renamed into place).
Status writeProjectRecord(const ProjectRow& row, const QString& winPath = setnames::projectRecordPath());

// The most a record file can hold: 44 values whose texts are Jet texts of at most 255 characters make a few
// kilobytes; this leaves room for the blanks and line ends older programs may have written.
inline constexpr qint64 MaxRecordBytes = 64 * 1024;

// Fails when the bytes are not CP932 text or do not hold 17 readable values.
Result<ProjectRecord> parseProjectRecord(const QByteArray& bytes);
// The record files read are those of the sets on a medium: a file larger than MaxRecordBytes, a link, a device
// or a pipe is refused, named, without being read.
Result<ProjectRecord> readProjectRecord(const QString& winPath);
// The same for a host path whose folders were checked already (MediumListing); messages name shownName.
Result<ProjectRecord> readProjectRecordAt(const QString& hostPath, const QString& shownName);

// The values of a record line as the readers split them: commas and line ends outside double quotes
// separate; blanks around a value are dropped; a quoted value keeps its text exactly.
struct RecordToken {
    QString text;
    bool quoted = false;
};
std::vector<RecordToken> splitRecord(const QString& text);

} // namespace krm
