/*
 * Records each document, page, text and line in two forms at once: pages in m_documents and a flat
 * log, with each log line also copied into its page's log. Drawing goes to the last page, so a
 * document must be started first. Fonts are logged only when they change or a page begins, and
 * finishDocument can be made to fail once.
 */
#include "tests/support/RecordingPrinterSurface.h"

#include <gtest/gtest.h>

namespace krm::testing {

namespace {

bool isHalfWidth(QChar c)
{
    const char16_t code = c.unicode();
    // Below 0x80 is ASCII and 0xFF61 to 0xFF9F is half-width katakana; anything else, each half of
    // a surrogate pair included, is a whole em.
    return code < 0x80 || (code >= 0xFF61 && code <= 0xFF9F);
}

QString describeFont(const PrinterFont& font)
{
    return QStringLiteral("font %1 %2%3")
        .arg(font.name, RecordingPrinterSurface::number(font.size), font.bold ? QStringLiteral(" bold") : QString());
}

} // namespace

RecordingPrinterSurface::RecordingPrinterSurface(const QString& deviceName, PageSettings settings)
    : PrinterSurface(deviceName, settings)
{
}

QString RecordingPrinterSurface::number(double value)
{
    // Up to 12 significant digits without trailing zeros, so 567.0 logs as 567 and 11386.5 as
    // 11386.5.
    return QString::number(value, 'g', 12);
}

QString RecordingPrinterSurface::describe(const PageSettings& settings)
{
    QString paperName;
    switch (settings.paperSize) {
    case paper::A3:
        paperName = QStringLiteral("A3");
        break;
    case paper::A4:
        paperName = QStringLiteral("A4");
        break;
    case paper::B5Jis:
        paperName = QStringLiteral("B5");
        break;
    default:
        paperName = QStringLiteral("user %1x%2").arg(settings.customWidth).arg(settings.customHeight);
        break;
    }
    return paperName
        + (settings.orientation == orientation::Landscape ? QStringLiteral(" landscape") : QStringLiteral(" portrait"));
}

const PrintedPage& RecordingPrinterSurface::page(int document, int page) const
{
    // A missing page fails the test but still returns a reference, to this empty page, so the
    // caller can go on.
    static const PrintedPage none;
    if (document < 1 || document > static_cast<int>(m_documents.size())) {
        ADD_FAILURE() << "no document " << document << " (" << m_documents.size() << " printed)";
        return none;
    }
    const std::vector<PrintedPage>& pages = m_documents[document - 1].pages;
    if (page < 1 || page > static_cast<int>(pages.size())) {
        ADD_FAILURE() << "no page " << page << " in document " << document << " (" << pages.size() << " pages)";
        return none;
    }
    return pages[page - 1];
}

QStringList RecordingPrinterSurface::pageTexts(int document, int page) const
{
    QStringList texts;
    for (const PrintedText& text : this->page(document, page).texts)
        texts << text.text;
    return texts;
}

double RecordingPrinterSurface::measureText(const QString& text, const PrinterFont& font) const
{
    // For example, "A漢" at 12 pt has an em of 240 twips, so it is 120 + 240 = 360 wide.
    const double em = font.size * 20;
    double width = 0;
    for (const QChar c : text)
        width += isHalfWidth(c) ? em / 2 : em;
    return width;
}

void RecordingPrinterSurface::addLog(const QString& line)
{
    m_log << line;
    // Lines logged before any page exists reach only the whole log.
    if (!m_documents.empty() && !m_documents.back().pages.empty())
        m_documents.back().pages.back().log << line;
}

void RecordingPrinterSurface::addPage(const QString& event)
{
    // The new page takes the settings in force now; m_fontLogged is reset so the first text of
    // each page logs its font again.
    m_documents.back().pages.push_back({ pageSettings(), {}, {}, {} });
    m_fontLogged = false;
    addLog(event + u' ' + describe(pageSettings()));
}

void RecordingPrinterSurface::startDocument()
{
    m_documents.push_back({});
    addPage(QStringLiteral("document"));
}

void RecordingPrinterSurface::startPage()
{
    addPage(QStringLiteral("page"));
}

void RecordingPrinterSurface::drawText(double x, double y, const QString& text, const PrinterFont& font)
{
    if (!m_fontLogged || !(font == m_loggedFont)) {
        addLog(describeFont(font));
        m_loggedFont = font;
        m_fontLogged = true;
    }
    m_documents.back().pages.back().texts.push_back({ x, y, text, font });
    addLog(QStringLiteral("text %1 %2 \"%3\"").arg(number(x), number(y), text));
}

void RecordingPrinterSurface::drawLine(double x1, double y1, double x2, double y2, int widthDots)
{
    m_documents.back().pages.back().lines.push_back({ x1, y1, x2, y2, widthDots });
    addLog(QStringLiteral("line %1 %2 %3 %4 w%5").arg(number(x1), number(y1), number(x2), number(y2)).arg(widthDots));
}

Status RecordingPrinterSurface::finishDocument()
{
    // The queued failure is used up here, so only the next document fails; a failed document stays
    // in m_documents with sent still false.
    if (!m_nextFailure.isEmpty()) {
        const QString message = m_nextFailure;
        m_nextFailure.clear();
        addLog(QStringLiteral("end failed"));
        return Status::failure(message);
    }
    m_documents.back().sent = true;
    addLog(QStringLiteral("end"));
    return Status::success();
}

} // namespace krm::testing
