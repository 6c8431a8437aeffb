#pragma once
// One field value as the database holds it: Null, a 64-bit integer, a real, a text or a blob. Values read
// from a database keep the kind SQLite stored; values written through the layer's row editor are first
// converted to their column's type (JetConversion.h).

#include <QByteArray>
#include <QString>

#include <concepts>
#include <optional>
#include <variant>

namespace krm::db {

class Value {
public:
    enum class Kind { Null, Integer, Real, Text, Blob };

    Value() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T number)
        : m_data(static_cast<qint64>(number))
    {
    }
    Value(bool) = delete; // Yes/No is a number: write 0 or -1
    Value(double number)
        : m_data(number)
    {
    }
    Value(const QString& text)
        : m_data(text)
    {
    }
    Value(const char* utf8)
        : m_data(QString::fromUtf8(utf8))
    {
    }
    static Value blob(const QByteArray& bytes);

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // The stored content; each gives 0, 0.0, "" or an empty array when the value is of another kind.
    qint64 integer() const;
    double real() const;
    QString text() const;
    QByteArray bytes() const;

    // As the programs print a field: "" for Null, decimal digits for integers, up to 15 significant digits
    // for reals ("4.5", "1E+20"), the text itself, the bytes as UTF-8 for a blob.
    QString toText() const;
    // A whole number: integers as they are, reals rounded half to even, texts read as numbers (blanks around
    // them allowed); Null, blobs, non-numeric texts and values beyond 64 bits give nothing.
    std::optional<qint64> toInteger() const;
    // Integers and reals as numbers, texts read as numbers; otherwise nothing.
    std::optional<double> toReal() const;

    // Same kind and same content (1 and 1.0 differ).
    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, qint64, double, QString, QByteArray> m_data;
};

// For test output: NULL, 40, 4.5, "text", x'0102'.
QString debugText(const Value& value);

} // namespace krm::db
