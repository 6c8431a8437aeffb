#pragma once
// Numbers read from what the user typed, as the programs' boxes read them: the number at the start of the
// text, leading blanks skipped, 0 when the text does not begin with one ("012" is 12, "" and "ab" are 0,
// "-3" is -3, "12x" is 12). Far too long a number is capped to the 64-bit range.

#include <QString>

namespace krm {

qint64 leadingNumber(const QString& text);

// True for one to three decimal digits and nothing else.
bool isProjectNumberText(const QString& text);

} // namespace krm
