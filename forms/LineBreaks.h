#pragma once
// Where the lines of a box's text end. Qt's line breaking may end a line between any two Japanese characters,
// which cuts words ("できませ" / "ん。"); a box's lines end at the ends of words instead: after a blank or
// after 、。：！？ and the like, before an opening bracket, and between characters of other scripts where the
// Unicode rules allow a break. A word wider than a whole line is broken where the Unicode rules allow.

#include <QFont>
#include <QString>

namespace krm {

// The text with every line ('\n' ends one) broken into lines no wider than `width` pixels in the font. The
// breaks are line separators (U+2028), so that the text's own line ends stay as they were.
QString breakAtWordEnds(const QString& text, const QFont& font, int width);

} // namespace krm
