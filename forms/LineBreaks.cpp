/*
 * Breaks each line of a text to fit a pixel width, preferring breaks at word ends over other
 * Unicode line-break opportunities, and falling back to single characters. LineFitter collects
 * both kinds of break positions once from QTextBoundaryFinder. lines() then repeatedly takes the
 * furthest fitting word end, else the furthest fitting allowed break, else as many characters as
 * fit.
 */
#include "forms/LineBreaks.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <cmath>
#include <vector>

namespace krm {
namespace {

// Kana, kanji, the Japanese punctuation and the full-width forms.
bool isJapanese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF)
        || (u >= 0xFF00 && u <= 0xFFEF);
}

bool endsAWord(QChar c)
{
    return c.isSpace() || QStringView(u"、。，．：；！？").contains(c);
}

bool opensAWord(QChar c)
{
    return QStringView(u"（「『【〔［｛〈《").contains(c);
}

bool isWordEnd(const QString& line, qsizetype at)
{
    const QChar before = line.at(at - 1);
    const QChar after = line.at(at);
    // A break is a word end after a blank or punctuation such as 、 or 。, before an opening
    // bracket, or where neither neighbour is Japanese; between two kana it is not.
    return endsAWord(before) || opensAWord(after) || (!isJapanese(before) && !isJapanese(after));
}

class LineFitter {
public:
    LineFitter(const QString& line, const QFont& font, int width)
        : m_line(line)
        , m_metrics(font)
        , m_width(width)
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
        // Boundaries at 0 and at the line's end are skipped, since neither is a break inside the
        // line.
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < line.size(); at = finder.toNextBoundary()) {
            if (!(finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity))
                continue;
            m_allowed.push_back(at);
            if (isWordEnd(line, at))
                m_wordEnds.push_back(at);
        }
    }

    QStringList lines() const
    {
        QStringList lines;
        qsizetype start = 0;
        // The loop ends once the rest fits. Each turn advances start by at least one character,
        // because lastFittingCharacter returns at least start + 1.
        while (!fits(start, m_line.size())) {
            qsizetype end = lastFitting(m_wordEnds, start);
            if (end == start)
                end = lastFitting(m_allowed, start);
            if (end == start)
                end = lastFittingCharacter(start);
            lines << m_line.mid(start, end - start);
            start = end;
        }
        lines << m_line.mid(start);
        return lines;
    }

private:
    bool fits(qsizetype start, qsizetype end) const
    {
        // The advance is rounded up, so a fractional width never passes the integer limit.
        return std::ceil(m_metrics.horizontalAdvance(m_line.mid(start, end - start))) <= m_width;
    }

    // The furthest break after start that leaves the line from start within the width; start when none.
    qsizetype lastFitting(const std::vector<qsizetype>& breaks, qsizetype start) const
    {
        qsizetype found = start;
        for (qsizetype at : breaks) {
            if (at <= start)
                continue;
            // The breaks are in increasing order, so the first one that does not fit ends the
            // search.
            if (!fits(start, at))
                break;
            found = at;
        }
        return found;
    }

    // A line holds at least one character, however narrow the width.
    qsizetype lastFittingCharacter(qsizetype start) const
    {
        qsizetype end = start + 1;
        while (end < m_line.size() && fits(start, end + 1))
            ++end;
        return end;
    }

    const QString& m_line;
    QFontMetricsF m_metrics;
    int m_width;
    std::vector<qsizetype> m_allowed; // every break the Unicode rules allow
    std::vector<qsizetype> m_wordEnds; // those at the end of a word
};

} // namespace

QString breakAtWordEnds(const QString& text, const QFont& font, int width)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = LineFitter(line, font, width).lines().join(QChar::LineSeparator);
    return lines.join(QLatin1Char('\n'));
}

} // namespace krm
