#include "db/Value.h"

#include "db/JetConversion.h"

#include <cmath>

namespace krm::db {

Value Value::blob(const QByteArray& bytes)
{
    Value value;
    value.m_data = bytes;
    return value;
}

qint64 Value::integer() const
{
    const auto* number = std::get_if<qint64>(&m_data);
    return number ? *number : 0;
}

double Value::real() const
{
    const auto* number = std::get_if<double>(&m_data);
    return number ? *number : 0.0;
}

QString Value::text() const
{
    const auto* text = std::get_if<QString>(&m_data);
    return text ? *text : QString();
}

QByteArray Value::bytes() const
{
    const auto* bytes = std::get_if<QByteArray>(&m_data);
    return bytes ? *bytes : QByteArray();
}

QString Value::toText() const
{
    switch (kind()) {
    case Kind::Null:
        return QString();
    case Kind::Integer:
        return QString::number(integer());
    case Kind::Real:
        return QString::number(real(), 'g', 15).toUpper();
    case Kind::Text:
        return text();
    case Kind::Blob:
        return QString::fromUtf8(bytes());
    }
    return QString();
}

std::optional<qint64> Value::toInteger() const
{
    std::optional<double> number;
    switch (kind()) {
    case Kind::Integer:
        return integer();
    case Kind::Real:
        number = real();
        break;
    case Kind::Text:
        number = parseJetNumber(text());
        break;
    default:
        return std::nullopt;
    }
    if (!number)
        return std::nullopt;
    const double rounded = roundHalfEven(*number);
    // 2^63 is the first double past the 64-bit range.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

std::optional<double> Value::toReal() const
{
    switch (kind()) {
    case Kind::Integer:
        return static_cast<double>(integer());
    case Kind::Real:
        return real();
    case Kind::Text:
        return parseJetNumber(text());
    default:
        return std::nullopt;
    }
}

QString debugText(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return QStringLiteral("NULL");
    case Value::Kind::Integer:
    case Value::Kind::Real:
        return value.toText();
    case Value::Kind::Text:
        return QStringLiteral("\"%1\"").arg(value.text());
    case Value::Kind::Blob:
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(value.bytes().toHex()));
    }
    return QString();
}

} // namespace krm::db
