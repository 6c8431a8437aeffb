#pragma once
// A value from outside (a name, a path, a database's text) as a message quotes it: at most MaxQuotedCharacters
// characters, the rest cut and "…" in its place, so that no value makes a box taller than the screen.

#include <QString>

namespace krm {

inline constexpr int MaxQuotedCharacters = 40;

inline QString quotedValue(const QString& value)
{
    if (value.size() <= MaxQuotedCharacters)
        return value;
    QString kept = value.left(MaxQuotedCharacters - 1);
    // Never half of a character outside the basic plane.
    if (kept.back().isHighSurrogate())
        kept.chop(1);
    return kept + QChar(u'…');
}

} // namespace krm
