// Values assigned to typed columns: converted as Jet converts them, refused where Jet refuses them.

#include "DbTestSupport.h"

#include "db/JetConversion.h"

namespace krm::db {
namespace {

struct Case {
    const char* what;
    ColumnType type;
    Value input;
    Value expected; // ignored when number is set
    int number = 0; // the refusal expected
};

TEST(JetConversionTest, ValuesAreConvertedOrRefusedAsJetDoes)
{
    const Case cases[] = {
        // Whole numbers.
        { "numeric text into Integer", ColumnType::integer(), Value("40"), Value(40) },
        { "blanks around the number", ColumnType::longInteger(), Value(" -12 "), Value(-12) },
        { "empty text into Integer", ColumnType::integer(), Value(""), {}, jet::ConversionError },
        { "empty text into Long", ColumnType::longInteger(), Value(""), {}, jet::ConversionError },
        { "blanks into Long", ColumnType::longInteger(), Value("   "), {}, jet::ConversionError },
        { "word into Integer", ColumnType::integer(), Value("abc"), {}, jet::ConversionError },
        { "number and word", ColumnType::integer(), Value("12abc"), {}, jet::ConversionError },
        { "full-width digits", ColumnType::integer(), Value("４０"), {}, jet::ConversionError },
        { "40000 into Integer", ColumnType::integer(), Value(40000), {}, jet::Overflow },
        { "-32769 into Integer", ColumnType::integer(), Value(-32769), {}, jet::Overflow },
        { "32767 into Integer", ColumnType::integer(), Value(32767), Value(32767) },
        { "\"40000\" into Integer", ColumnType::integer(), Value("40000"), {}, jet::Overflow },
        { "2^31 into Long", ColumnType::longInteger(), Value(qint64(2147483648LL)), {}, jet::Overflow },
        { "-2^31 into Long", ColumnType::longInteger(), Value(qint64(-2147483648LL)), Value(qint64(-2147483648LL)) },
        { "256 into Byte", ColumnType::byte(), Value(256), {}, jet::Overflow },
        { "-1 into Byte", ColumnType::byte(), Value(-1), {}, jet::Overflow },
        { "255 into Byte", ColumnType::byte(), Value(255), Value(255) },
        { "2.5 rounds to even", ColumnType::integer(), Value(2.5), Value(2) },
        { "3.5 rounds to even", ColumnType::integer(), Value(3.5), Value(4) },
        { "-2.5 rounds to even", ColumnType::integer(), Value(-2.5), Value(-2) },
        { "\"4.6\" rounds", ColumnType::longInteger(), Value("4.6"), Value(5) },
        { "32767.4 still fits", ColumnType::integer(), Value(32767.4), Value(32767) },
        { "32767.6 overflows", ColumnType::integer(), Value(32767.6), {}, jet::Overflow },
        { "blob into Long", ColumnType::longInteger(), Value::blob("12"), {}, jet::ConversionError },
        // Reals.
        { "text into Double", ColumnType::doubleReal(), Value("6.45"), Value(6.45) },
        { "integer into Single", ColumnType::single(), Value(3), Value(3.0) },
        { "empty text into Double", ColumnType::doubleReal(), Value(""), {}, jet::ConversionError },
        { "1e39 into Single", ColumnType::single(), Value(1e39), {}, jet::Overflow },
        // Text.
        { "20 characters into Text(20)", ColumnType::text(20), Value(QString(20, u'鉄')), Value(QString(20, u'鉄')) },
        { "21 characters into Text(20)", ColumnType::text(20), Value(QString(21, u'鉄')), {}, jet::FieldTooSmall },
        { "number into Text", ColumnType::text(8), Value(12), Value("12") },
        { "real into Text", ColumnType::text(8), Value(4.5), Value("4.5") },
        { "number too long for Text(2)", ColumnType::text(2), Value(123), {}, jet::FieldTooSmall },
        { "long text into Memo", ColumnType::memo(), Value(QString(70000, u'a')), Value(QString(70000, u'a')) },
        { "empty text into Text", ColumnType::text(8), Value(""), Value("") },
        { "blob into Text", ColumnType::text(8), Value::blob("ab"), {}, jet::ConversionError },
        // Yes/No, Date, Binary.
        { "True into Yes/No", ColumnType::yesNo(), Value("True"), Value(-1) },
        { "false into Yes/No", ColumnType::yesNo(), Value("false"), Value(0) },
        { "5 into Yes/No", ColumnType::yesNo(), Value(5), Value(-1) },
        { "\"0\" into Yes/No", ColumnType::yesNo(), Value("0"), Value(0) },
        { "word into Yes/No", ColumnType::yesNo(), Value("はい"), {}, jet::ConversionError },
        { "date text", ColumnType::dateTime(), Value("2024/05/07"), Value("2024-05-07 00:00:00") },
        { "date and time text", ColumnType::dateTime(), Value("2024-05-07 13:04:05"), Value("2024-05-07 13:04:05") },
        { "serial number", ColumnType::dateTime(), Value(45419.5), Value("2024-05-07 12:00:00") },
        { "no date", ColumnType::dateTime(), Value("20240507x"), {}, jet::ConversionError },
        { "bytes into Binary", ColumnType::binary(), Value::blob("\x01"), Value::blob("\x01") },
        { "text into Binary", ColumnType::binary(), Value("x"), {}, jet::ConversionError },
        // Null goes in everywhere; an untyped column takes anything as it is.
        { "Null into Integer", ColumnType::integer(), Value(), Value() },
        { "Null into Text", ColumnType::text(1), Value(), Value() },
        { "text into Other", ColumnType {}, Value("abc"), Value("abc") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const Value converted = convertForColumn(c.input, c.type, "欄");
            EXPECT_EQ(0, c.number) << "accepted as " << debugText(converted).toStdString();
            if (c.number == 0) {
                EXPECT_EQ(c.expected, converted);
            }
        } catch (const DbError& error) {
            EXPECT_EQ(c.number, error.number());
            EXPECT_TRUE(error.detail().startsWith(u"欄")) << error.what();
            EXPECT_EQ(0, error.sqliteCode());
        }
    }
}

TEST(JetConversionTest, NumbersReadFromText)
{
    struct TextCase {
        const char* text;
        std::optional<double> number;
    };
    const TextCase cases[] = {
        { "40", 40 },
        { " -4.5 ", -4.5 },
        { "1e3", 1000 },
        { "+7", 7 },
        { "\t.5", 0.5 },
        { "3.", 3 },
        { "2E-2", 0.02 },
        { "12\n", 12 },
        { "123456789012345", 123456789012345.0 },
        { "1234567890123456789", 1234567890123456789.0 },
        { "-0", -0.0 },
        { "", std::nullopt },
        { " ", std::nullopt },
        { ".", std::nullopt },
        { "1e", std::nullopt },
        { "1e+", std::nullopt },
        { "--1", std::nullopt },
        { "1,000", std::nullopt },
        { "12\n\n", std::nullopt },
        { "12\r", std::nullopt },
        { "\n12", std::nullopt },
        { "0x10", std::nullopt },
        { "１２", std::nullopt },
        { "1 2", std::nullopt },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.number, parseJetNumber(QString::fromUtf8(c.text)));
    }
}

TEST(JetConversionTest, ReadingNumbersBackFromValues)
{
    EXPECT_EQ(std::optional<qint64>(12), Value("12").toInteger());
    EXPECT_EQ(std::optional<qint64>(4), Value(4.5).toInteger());
    EXPECT_EQ(std::nullopt, Value("").toInteger());
    EXPECT_EQ(std::nullopt, Value().toInteger());
    EXPECT_EQ(std::nullopt, Value(1e30).toInteger());
    EXPECT_EQ(std::optional<double>(6.45), Value(" 6.45").toReal());
    EXPECT_EQ(QString("1E+20"), Value(1e20).toText());
    EXPECT_EQ(QString(""), Value().toText());
    EXPECT_EQ(QString("-1"), Value(-1).toText());
}

} // namespace
} // namespace krm::db
