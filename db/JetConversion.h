#pragma once
// What Jet does with a value assigned to a field of a given type: the value is converted to the field's type,
// or refused. The row editor (RowEditor.h) passes every value through here, so a column of the convention
// (ColumnType.h) only ever holds what Jet would have stored.
//
// Refusals, as DbError with the Jet number:
//   3421  a text that is no number (the empty text and blanks included) into a number, Yes/No or Date column;
//         a text that is no date into a Date column; a blob into anything but a blob column; a number or
//         text into a blob column
//   6     a number outside the column's range (Byte 0..255, Integer 16 bit, Long 32 bit, Single)
//   3163  a text longer than its Text(n) column
// Null goes into every column as Null.

#include "db/ColumnType.h"
#include "db/Value.h"

#include <QString>

#include <optional>

namespace krm::db {

// A number as the Jet engine reads it from a text: blanks around it, a sign, digits with an optional
// decimal point, an optional exponent ("40", " -4.5 ", "1e3"). Anything else gives nothing.
std::optional<double> parseJetNumber(const QString& text);

// Rounds half to even, as Jet does when a real goes into a whole-number column (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double number);

// The value as the column stores it. column names the field in the error's detail. Throws DbError.
Value convertForColumn(const Value& value, const ColumnType& type, const QString& column = {});

} // namespace krm::db
