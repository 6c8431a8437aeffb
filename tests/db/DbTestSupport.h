#pragma once
// What the database tests share: a temporary folder per test and readable values in failure output.

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Value.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace krm::db {

inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << debugText(value).toStdString();
}

} // namespace krm::db

namespace krm::dbtest {

class TempFolderTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return m_folder.filePath(name); }
    const QTemporaryDir& folder() const { return m_folder; }

private:
    QTemporaryDir m_folder;
};

// A fresh database file in the temporary folder, made in SetUp, for the test to fill.
class DatabaseTest : public TempFolderTest {
protected:
    void SetUp() override { m_database = std::make_unique<db::Database>(db::Database::create(pathOf("test.mdb"))); }
    db::Database& db() { return *m_database; }

private:
    std::unique_ptr<db::Database> m_database;
};

// The Jet number of the DbError that call throws; 0 when it throws nothing.
inline int errorNumberOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const db::DbError& error) {
        return error.number();
    }
    return 0;
}

} // namespace krm::dbtest
