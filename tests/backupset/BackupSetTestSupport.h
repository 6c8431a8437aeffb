#pragma once
// Pieces shared by the tests of the backup-set writer and the collectors: an event pump that counts, message
// boxes that can act before they answer (change the medium in drive a:), a sink that fails like a full disk,
// and source files with a pattern that shows any misplaced byte.

#include "backupset/FileVolumeSink.h"
#include "backupset/KindOutcome.h"
#include "db/Database.h"
#include "platform/EventPump.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TextPrinting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

namespace krm {

inline void PrintTo(const KindOutcome& outcome, std::ostream* out)
{
    *out << toString(outcome.state) << '(' << outcome.volumes << ", \"" << outcome.reason.toStdString() << "\", \""
         << outcome.source.toStdString() << "\")";
}

} // namespace krm

namespace krm::testing {

class CountingPump final : public EventPump {
public:
    void pump() override { ++calls; }
    int calls = 0;
};

// Scripted boxes that run an action on each box before it is answered.
class ActingMessageBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const MessageBox& box) override
    {
        if (beforeAnswer)
            beforeAnswer(box);
        return script.show(box);
    }

    ScriptedMessageBoxes script;
    std::function<void(const MessageBox&)> beforeAnswer;
};

// Drive a: as a row of media: before every medium prompt after the first, the medium in the drive is taken
// out (its files move to media/<n>) and an empty one goes in. medium(n) is the host folder of medium n (from 1).
class FloppyMedia {
public:
    explicit FloppyMedia(const TempDriveTree& drives)
        : m_drives(drives)
    {
    }

    void onBox(const MessageBox& box)
    {
        if (!box.text.contains(QStringLiteral("番目のメディアを入れて下さい")))
            return;
        if (m_inserted > 0)
            QDir().rename(m_drives.driveRoot('a'), takenOut(m_inserted));
        QDir().mkpath(m_drives.driveRoot('a'));
        ++m_inserted;
    }
    // The medium still in the drive counts as the last one.
    QString medium(int n) const { return n == m_inserted ? m_drives.driveRoot('a') : takenOut(n); }
    int inserted() const { return m_inserted; }

private:
    QString takenOut(int n) const { return m_drives.root() + QStringLiteral("/media%1").arg(n); }

    const TempDriveTree& m_drives;
    int m_inserted = 0;
};

// A file sink whose medium holds only so many bytes of volumes (the small files of the set are not counted,
// so that a case can say in which volume the disk fills up): appends beyond that fail as a full disk does,
// after writing what still fits.
class FullDiskSink final : public VolumeSink {
public:
    explicit FullDiskSink(qint64 capacity)
        : m_left(capacity)
    {
    }

    Status begin(const QString& winPath) override
    {
        m_volume = winPath.contains(QStringLiteral(".0"));
        return m_real.begin(winPath);
    }
    Status appendBytes(const QByteArray& bytes) override { return m_real.appendBytes(bytes); }
    Status append(QFile& source, qint64 length) override
    {
        if (!m_volume)
            return m_real.append(source, length);
        const qint64 fits = std::min(length, m_left);
        if (fits > 0) {
            const Status status = m_real.append(source, fits);
            if (!status)
                return status;
            m_left -= fits;
        }
        return fits == length ? Status::success() : Status::failure(QStringLiteral("ディスクの空き容量が足りません。"));
    }
    Status commit(bool durable) override { return m_real.commit(durable); }
    void abandon() override { m_real.abandon(); }

private:
    FileVolumeSink m_real;
    qint64 m_left;
    bool m_volume = false;
};

// A source of size bytes whose every 4-byte word holds its own offset, so a byte in the wrong place shows.
inline void writePatternFile(const QString& hostPath, qint64 size)
{
    QDir().mkpath(QFileInfo(hostPath).absolutePath());
    QFile file(hostPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 offset = 0; offset < size; offset += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 4) {
            const quint32 word = static_cast<quint32>((offset + i) / 4);
            memcpy(block.data() + i, &word, 4);
        }
        const qint64 n = std::min<qint64>(block.size(), size - offset);
        ASSERT_EQ(n, file.write(block.constData(), n));
    }
}

// A large source that costs no disk: sparse, with a few marked bytes at the places where volumes meet.
inline void writeSparseFile(const QString& hostPath, qint64 size, const std::vector<qint64>& marks)
{
    QDir().mkpath(QFileInfo(hostPath).absolutePath());
    QFile file(hostPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
    for (const qint64 mark : marks) {
        ASSERT_TRUE(file.seek(mark));
        ASSERT_EQ(1, file.write(QByteArray(1, static_cast<char>('A' + mark % 26))));
    }
}

// A database that holds the table a kind needs and is larger than minBytes: a blob of zeros makes it so.
inline void writeLargeDatabase(const QString& hostPath, const QString& table, qint64 minBytes)
{
    QDir().mkpath(QFileInfo(hostPath).absolutePath());
    db::Database database = db::Database::create(hostPath);
    database.execute(QStringLiteral("CREATE TABLE %1 (番号 INTEGER)").arg(table));
    database.execute(QStringLiteral("CREATE TABLE 図面 (データ BLOB)"));
    database.execute(QStringLiteral("INSERT INTO 図面 VALUES (zeroblob(?))"), { minBytes });
}

inline QByteArray md5Of(const QStringList& hostPaths)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const QString& path : hostPaths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            return {};
        }
        hash.addData(&file);
    }
    return hash.result().toHex();
}

// The names of a folder's files, hidden ones included, sorted.
inline QStringList filesIn(const QString& hostFolder)
{
    return QDir(hostFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace krm::testing
