#include "db/JetConversion.h"

#include "db/DbError.h"
#include "platform/QuotedValue.h"

#include <QDateTime>
#include <QStringView>

#include <cfloat>
#include <cmath>

namespace krm::db {

namespace {

// Date serial numbers count days from this day, the fraction is the time of day.
const QDateTime& serialOrigin()
{
    static const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return origin;
}

const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString describe(const QString& column, const Value& value)
{
    // The value is quoted into messages that boxes show: a long one is cut short.
    const QString shown = quotedValue(debugText(value));
    return column.isEmpty() ? shown : QStringLiteral("%1 = %2").arg(column, shown);
}

// Integer columns take integers, reals (rounded) and numeric texts.
std::optional<double> numberOf(const Value& value, const QString& column)
{
    switch (value.kind()) {
    case Value::Kind::Integer:
        return static_cast<double>(value.integer());
    case Value::Kind::Real:
        return value.real();
    case Value::Kind::Text:
        if (auto number = parseJetNumber(value.text()))
            return number;
        throw DbError(jet::ConversionError, describe(column, value));
    default:
        throw DbError(jet::ConversionError, describe(column, value));
    }
}

Value toWholeNumber(const Value& value, qint64 low, qint64 high, const QString& column)
{
    if (value.kind() == Value::Kind::Integer) {
        if (value.integer() < low || value.integer() > high)
            throw DbError(jet::Overflow, describe(column, value));
        return value;
    }
    const double number = *numberOf(value, column);
    const double rounded = roundHalfEven(number);
    if (!std::isfinite(rounded) || rounded < static_cast<double>(low) || rounded > static_cast<double>(high))
        throw DbError(jet::Overflow, describe(column, value));
    return Value(static_cast<qint64>(rounded));
}

Value toReal(const Value& value, double limit, const QString& column)
{
    const double number = *numberOf(value, column);
    if (!std::isfinite(number) || std::fabs(number) > limit)
        throw DbError(jet::Overflow, describe(column, value));
    return Value(number);
}

Value toText(const Value& value, int limit, const QString& column)
{
    if (value.kind() == Value::Kind::Blob)
        throw DbError(jet::ConversionError, describe(column, value));
    const QString text = value.toText();
    if (limit > 0 && text.size() > limit)
        throw DbError(jet::FieldTooSmall, describe(column, value));
    return Value(text);
}

Value toYesNo(const Value& value, const QString& column)
{
    if (value.kind() == Value::Kind::Text) {
        const QString word = value.text().trimmed();
        if (word.compare(u"True", Qt::CaseInsensitive) == 0)
            return Value(-1);
        if (word.compare(u"False", Qt::CaseInsensitive) == 0)
            return Value(0);
    }
    return Value(*numberOf(value, column) != 0.0 ? -1 : 0);
}

Value toDateTime(const Value& value, const QString& column)
{
    if (value.kind() == Value::Kind::Text) {
        const QString text = value.text().trimmed();
        static const char* const formats[] = { "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy-MM-dd HH:mm",
            "yyyy/MM/dd HH:mm", "yyyy-MM-dd", "yyyy/MM/dd" };
        for (const char* format : formats) {
            const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(format));
            if (parsed.isValid())
                return Value(parsed.toString(DateTimeFormat));
        }
        throw DbError(jet::ConversionError, describe(column, value));
    }
    const double serial = *numberOf(value, column);
    // Jet's dates run from the year 100 to 9999.
    if (serial < -657434.0 || serial > 2958465.99999)
        throw DbError(jet::Overflow, describe(column, value));
    const qint64 milliseconds = static_cast<qint64>(std::llround(serial * 86400.0 * 1000.0));
    return Value(serialOrigin().addMSecs(milliseconds).toString(DateTimeFormat));
}

} // namespace

std::optional<double> parseJetNumber(const QString& text)
{
    // Scanned by hand: a record or a column of text numbers is read a value at a time, and a pattern match
    // costs more than the rest of reading the value.
    const auto isDigit
        = [&text](qsizetype at) { return at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; };
    const auto isBlank
        = [&text](qsizetype at) { return at < text.size() && (text.at(at) == u' ' || text.at(at) == u'\t'); };
    const auto digitsFrom = [&isDigit](qsizetype at) {
        while (isDigit(at))
            ++at;
        return at;
    };
    qsizetype at = 0;
    while (isBlank(at))
        ++at;
    const qsizetype start = at;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    if (isDigit(at)) {
        at = digitsFrom(at);
        if (at < text.size() && text.at(at) == u'.')
            at = digitsFrom(at + 1);
    } else if (at < text.size() && text.at(at) == u'.' && isDigit(at + 1)) {
        at = digitsFrom(at + 1);
    } else {
        return std::nullopt;
    }
    if (at < text.size() && (text.at(at) == u'e' || text.at(at) == u'E')) {
        qsizetype exponent = at + 1;
        if (exponent < text.size() && (text.at(exponent) == u'+' || text.at(exponent) == u'-'))
            ++exponent;
        if (isDigit(exponent))
            at = digitsFrom(exponent);
    }
    const qsizetype end = at;
    while (isBlank(at))
        ++at;
    // One line end may close the text, as a line read with its end.
    if (at + 1 == text.size() && text.at(at) == u'\n')
        ++at;
    if (at != text.size())
        return std::nullopt;
    // Whole numbers of up to 15 digits are exact in a double: worked out here, without the general reader.
    const QStringView number = QStringView(text).sliced(start, end - start);
    const bool hasSign = number.front() == u'+' || number.front() == u'-';
    if (digitsFrom(start + (hasSign ? 1 : 0)) == end && end - start <= 15) {
        double whole = 0;
        for (const QChar c : number.sliced(hasSign ? 1 : 0))
            whole = whole * 10 + (c.unicode() - u'0');
        return number.front() == u'-' ? -whole : whole;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

double roundHalfEven(double number)
{
    const double below = std::floor(number);
    const double fraction = number - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

Value convertForColumn(const Value& value, const ColumnType& type, const QString& column)
{
    if (value.isNull() || type.jet == JetType::Other)
        return value;
    switch (type.jet) {
    case JetType::Byte:
        return toWholeNumber(value, 0, 255, column);
    case JetType::Integer:
        return toWholeNumber(value, -32768, 32767, column);
    case JetType::Long:
        return toWholeNumber(value, -2147483648LL, 2147483647LL, column);
    case JetType::Single:
        return toReal(value, FLT_MAX, column);
    case JetType::Double:
        return toReal(value, DBL_MAX, column);
    case JetType::Text:
        return toText(value, type.size, column);
    case JetType::Memo:
        return toText(value, 0, column);
    case JetType::YesNo:
        return toYesNo(value, column);
    case JetType::DateTime:
        return toDateTime(value, column);
    case JetType::Binary:
        if (value.kind() != Value::Kind::Blob)
            throw DbError(jet::ConversionError, describe(column, value));
        return value;
    case JetType::Other:
        break;
    }
    return value;
}

} // namespace krm::db
