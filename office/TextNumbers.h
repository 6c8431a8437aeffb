#pragma once
// Numbers read from what the user typed, as the programs' boxes read them: the number at the start of the
// text, leading blanks skipped, 0 when the text does not begin with one ("012" is 12, "" and "ab" are 0,
// "-3" is -3, "12x" is 12). Far too long a number is capped to the 64-bit range.

#include <QString>

namespace krm {

qint64 leadingNumber(const QString& text);

// A box's number as the label printer reads it: blanks anywhere are skipped, then a sign, digits and one
// decimal point are read up to the first other character; a fraction is rounded to the nearest whole number
// (halves to the even one) and the result saturates to the 32-bit range. "" and "ab" are 0, " 1 2x" is 12,
// "2.5" is 2, "3.5" is 4, "- 7" is -7, "99999999999" is 2147483647.
qint32 roundedLeadingNumber(const QString& text);

// True for one to three decimal digits and nothing else.
bool isProjectNumberText(const QString& text);

} // namespace krm
