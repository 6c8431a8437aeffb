// Transactions roll back unless they are committed.

#include "DbTestSupport.h"

#include "db/Transaction.h"

#include <stdexcept>

namespace krm::db {
namespace {

class TransactionTest : public dbtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("CREATE TABLE t (a INTEGER)");
    }
    qint64 count() { return db().query("SELECT count(*) FROM t").at(0, 0).integer(); }
};

TEST_F(TransactionTest, LeavingTheScopeWithoutCommitUndoesTheChanges)
{
    try {
        Transaction transaction(db());
        db().execute("INSERT INTO t VALUES (1)");
        throw std::runtime_error("a later step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(0, count());
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(TransactionTest, CommittedChangesStay)
{
    {
        Transaction transaction(db());
        db().execute("INSERT INTO t VALUES (1)");
        EXPECT_TRUE(db().inTransaction());
        transaction.commit();
    }
    EXPECT_EQ(1, count());
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(TransactionTest, ANestedTransactionUndoesOnlyItsOwnChanges)
{
    {
        Transaction outer(db());
        db().execute("INSERT INTO t VALUES (1)");
        {
            Transaction inner(db());
            db().execute("INSERT INTO t VALUES (2)");
        }
        EXPECT_EQ(1, count());
        {
            Transaction inner(db());
            db().execute("INSERT INTO t VALUES (3)");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(QueryResult::Row({ Value(1) }), db().query("SELECT a FROM t ORDER BY a").rows().at(0));
    EXPECT_EQ(2, count());

    {
        Transaction outer(db());
        Transaction inner(db());
        db().execute("INSERT INTO t VALUES (4)");
        inner.commit();
    }
    EXPECT_EQ(2, count());
}

TEST_F(TransactionTest, ExplicitRollbackAndASecondCommit)
{
    Transaction transaction(db());
    db().execute("INSERT INTO t VALUES (1)");
    transaction.rollback();
    EXPECT_EQ(0, count());
    EXPECT_EQ(jet::Generic, dbtest::errorNumberOf([&] { transaction.commit(); }));
}

} // namespace
} // namespace krm::db
