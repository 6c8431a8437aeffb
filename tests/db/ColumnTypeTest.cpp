// The declared-type convention: each Jet type has one declaration, and declarations in Jet's own SQL names
// read as the same types.

#include "DbTestSupport.h"

#include "db/ColumnType.h"
#include "db/TableSchema.h"

namespace krm::db {
namespace {

TEST(ColumnTypeTest, EachJetTypeHasOneDeclarationThatReadsBack)
{
    const ColumnType types[] = { ColumnType::byte(), ColumnType::integer(), ColumnType::longInteger(),
        ColumnType::single(), ColumnType::doubleReal(), ColumnType::text(20), ColumnType::memo(),
        ColumnType::dateTime(), ColumnType::yesNo(), ColumnType::binary() };
    const char* declared[]
        = { "TINYINT", "SMALLINT", "INTEGER", "REAL", "DOUBLE", "VARCHAR(20)", "TEXT", "DATETIME", "BIT", "BLOB" };
    for (size_t i = 0; i < std::size(types); ++i) {
        SCOPED_TRACE(declared[i]);
        EXPECT_EQ(QString(declared[i]), types[i].declared());
        EXPECT_EQ(types[i], ColumnType::fromDeclared(types[i].declared()));
    }
}

TEST(ColumnTypeTest, JetSqlNamesReadAsTheirTypes)
{
    struct Case {
        const char* declaration;
        ColumnType type;
    };
    const Case cases[] = {
        { "LONG", ColumnType::longInteger() },
        { "integer", ColumnType::longInteger() },
        { "TEXT(20)", ColumnType::text(20) },
        { "CHAR(8)", ColumnType::text(8) },
        { "varchar", ColumnType::text(255) },
        { "TEXT", ColumnType::memo() },
        { "MEMO", ColumnType::memo() },
        { "SHORT", ColumnType::integer() },
        { "BYTE", ColumnType::byte() },
        { "YESNO", ColumnType::yesNo() },
        { "FLOAT", ColumnType::doubleReal() },
        { "Single", ColumnType::single() },
        { "VARCHAR( 40 )", ColumnType::text(40) },
        { "NUMERIC", ColumnType {} },
        { "", ColumnType {} },
        { "DECIMAL(10,2)", ColumnType {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        EXPECT_EQ(c.type, ColumnType::fromDeclared(QString::fromUtf8(c.declaration)));
    }
}

TEST(ColumnTypeTest, CreatedTextColumnsCompareWithoutRegardToCase)
{
    EXPECT_EQ(QString("CREATE TABLE \"部位名テーブル\" (\"番号\" SMALLINT, \"部位名\" VARCHAR(20) COLLATE NOCASE, "
                      "\"メモ\" TEXT COLLATE NOCASE, PRIMARY KEY (\"番号\"))"),
        createTableStatement("部位名テーブル",
            { { "番号", ColumnType::integer() }, { "部位名", ColumnType::text(20) }, { "メモ", ColumnType::memo() } },
            { "番号" }));
    EXPECT_EQ(QString("ALTER TABLE \"登録名\" ADD COLUMN \"受信工事名\" VARCHAR(40) COLLATE NOCASE"),
        addColumnStatement("登録名", { "受信工事名", ColumnType::text(40) }));
    EXPECT_EQ(QString("\"a\"\"b\""), quoteIdentifier("a\"b"));
}

} // namespace
} // namespace krm::db
