#pragma once
// A project the reset may touch: its number and a data path that carries exactly that number, "GENBA" + the
// number in three digits + ".MDB" in any case. Every file the wipe deletes or empties is named from this one
// checked name (through the kind table, KindFiles.h), so a row whose data path names another project's files
// can never steer the wipe to them. Made only by check(), once, where the run reads the project's row; the
// backup and the wipe then take the same value.
//
// Why only the plain name, while the backup and the restore also take a longer one, such as GENBA0021.MDB for
// project 2: they read and write just the files the data path names (its characters 6 to 12 give the takeoff
// database "Hiroi0021.MD"), so a longer name can make them miss a file, never lose one. The wipe deletes the
// project's files by its number (Hiroi002.mdb, HEIMEN3D002.MDB), which is what the other programs and a
// later project of that number use. Under a longer name the reset's backup would take the files the data path
// names and its wipe would delete others that no set holds; with the plain name both are the same files.

#include "backupset/SiteNames.h"
#include "platform/Result.h"

#include <QString>

namespace krm::reset {

class ResetTarget {
public:
    // Fails with mismatchedDataPathMessage(dataPath) unless the data path (blanks around it removed) is that of the
    // number, which must lie between 1 and 999. name: 工事名 of the row.
    static Result<ResetTarget> check(qint64 number, const QString& dataPath, const QString& name = {});

    qint64 number() const { return m_number; }
    // "GENBA001.MDB", as the row spells it.
    const QString& dataPath() const { return m_names.dataPath(); }
    const SiteNames& names() const { return m_names; }
    // 工事名 of the row, blanks around it removed (empty when Null).
    const QString& name() const { return m_name; }

private:
    ResetTarget(qint64 number, SiteNames names, QString name)
        : m_number(number)
        , m_names(std::move(names))
        , m_name(std::move(name))
    {
    }

    qint64 m_number;
    SiteNames m_names;
    QString m_name;
};

} // namespace krm::reset
