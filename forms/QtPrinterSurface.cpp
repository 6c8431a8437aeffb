#include "forms/QtPrinterSurface.h"

#include "forms/UiMetrics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPageSize>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace krm {

namespace {

// Dots to the inch of the drawn document.
constexpr int Resolution = 1200;
// The unprintable border of a common office printer, given to the PDF printers.
constexpr double PdfMarginPoints = 12;
constexpr double TwipsPerPoint = 20;
constexpr double DevicePerTwip = Resolution / 1440.0;
// Names tried for one document while others printing into the folder take them.
constexpr int MaxNameAttempts = 1000;

QPageSize::PageSizeId pageSizeOf(qint16 paperCode)
{
    switch (paperCode) {
    case paper::A3:
        return QPageSize::A3;
    case paper::B5Jis:
        return QPageSize::JisB5;
    default:
        return QPageSize::A4;
    }
}

// The paper a queue starts with, by its upright size in points: the known papers by their codes, any other as
// a page of its own size.
PageSettings settingsOf(const SpoolerPaper& paper)
{
    if (paper.width <= 0 || paper.height <= 0)
        return {};
    for (const qint16 code : { paper::A3, paper::A4, paper::B5Jis }) {
        const QSizeF known = QPageSize(pageSizeOf(code)).size(QPageSize::Point);
        if (std::abs(known.width() - paper.width) <= 3 && std::abs(known.height() - paper.height) <= 3)
            return { code, orientation::Portrait, 0, 0 };
    }
    return { paper::UserDefined, orientation::Portrait, qRound(paper.height * TwipsPerPoint),
        qRound(paper.width * TwipsPerPoint) };
}

// The borders of the paper as the page lies on it. A landscape page lies on the upright paper turned a quarter
// to the left (its top along the paper's left edge), as printers turn it: each of its sides has the border
// of the paper's side it lies along.
QMarginsF pageMargins(const PaperBorders& upright, bool landscape)
{
    if (landscape)
        return QMarginsF(upright.bottom, upright.left, upright.top, upright.right);
    return QMarginsF(upright.left, upright.top, upright.right, upright.bottom);
}

std::unique_ptr<QPdfWriter> newWriter(QIODevice* output)
{
    auto writer = std::make_unique<QPdfWriter>(output);
    writer->setResolution(Resolution);
    writer->setCreator(QCoreApplication::applicationName());
    writer->setTitle(QCoreApplication::applicationName());
    return writer;
}

} // namespace

QtPrinterSurface::QtPrinterSurface(const QString& deviceName, const QString& pdfFolder, DocumentFileOpener openFile)
    : QtPrinterSurface(deviceName, pdfFolder, std::move(openFile),
        pdfFolder.isEmpty() ? spoolerQueue(deviceName) : Result<SpoolerQueue>(SpoolerQueue()))
{
}

QtPrinterSurface::QtPrinterSurface(
    const QString& deviceName, const QString& pdfFolder, DocumentFileOpener openFile, Result<SpoolerQueue> queue)
    : PrinterSurface(deviceName, queue ? settingsOf(queue->defaultPaper) : PageSettings())
    , m_pdfFolder(pdfFolder)
    , m_openFile(std::move(openFile))
    , m_metrics(newWriter(&m_nowhere))
{
    installFontSubstitutions();
    if (queue)
        useQueue(*queue);
}

void QtPrinterSurface::useQueue(const SpoolerQueue& queue)
{
    m_queue = queue;
    if (m_pdfFolder.isEmpty() && queue.dotsPerInch > 0)
        m_dotsPerInch = queue.dotsPerInch;
}

QtPrinterSurface::~QtPrinterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

QFont QtPrinterSurface::qtFont(const PrinterFont& font) const
{
    QFont qt(font.name);
    qt.setPointSizeF(font.size);
    qt.setBold(font.bold);
    return qt;
}

double QtPrinterSurface::measureText(const QString& text, const PrinterFont& font) const
{
    return QFontMetricsF(qtFont(font), m_metrics.get()).horizontalAdvance(text) / DevicePerTwip;
}

QPageLayout QtPrinterSurface::pageLayout() const
{
    const PageSettings& settings = pageSettings();
    QPageSize size(pageSizeOf(settings.paperSize));
    bool landscape = settings.orientation == orientation::Landscape;
    if (settings.paperSize == paper::UserDefined) {
        // The page keeps the height and width it was given, as it stands.
        size = QPageSize(QSizeF(settings.customWidth / TwipsPerPoint, settings.customHeight / TwipsPerPoint),
            QPageSize::Point, QString(), QPageSize::ExactMatch);
        landscape = false;
    }
    QMarginsF margins(PdfMarginPoints, PdfMarginPoints, PdfMarginPoints, PdfMarginPoints);
    if (m_pdfFolder.isEmpty() && m_queue) {
        // A real printer prints as close to the paper's edges as it can for that paper.
        const QSizeF upright = size.size(QPageSize::Point);
        margins = pageMargins(m_queue->bordersFor(upright.width(), upright.height()), landscape);
    }
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, QPageLayout::Point,
        QMarginsF(0, 0, 0, 0));
}

QString QtPrinterSurface::nextPdfFile() const
{
    const QString program = QCoreApplication::applicationName();
    const QRegularExpression numbered(QStringLiteral("^%1-(\\d+)\\.pdf$").arg(QRegularExpression::escape(program)),
        QRegularExpression::CaseInsensitiveOption);
    int highest = 0;
    // Every entry counts, a folder or a link under such a name too: the next name is one nothing has.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& name : QDir(m_pdfFolder).entryList(everything)) {
        const QRegularExpressionMatch match = numbered.match(name);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return QDir(m_pdfFolder)
        .filePath(QStringLiteral("%1-%2.pdf").arg(program).arg(highest + 1, 4, 10, QLatin1Char('0')));
}

void QtPrinterSurface::startDocument()
{
    m_failure.clear();
    m_outputFile.clear();
    m_firstPage = pageSettings();
    QIODevice* output = &m_spool;
    if (!m_pdfFolder.isEmpty()) {
        if (!QDir().mkpath(m_pdfFolder)) {
            m_failure = QStringLiteral("出力先のフォルダ %1 を作れません。").arg(m_pdfFolder);
            return;
        }
        m_outputFile = nextPdfFile();
        m_file = m_openFile(m_outputFile);
        output = m_file.get();
    } else {
        if (!m_queue) {
            // Not told when the printer was opened: asked again, and a spooler that does not answer now
            // prints nothing.
            Result<SpoolerQueue> queue = spoolerQueue(deviceName());
            if (!queue) {
                m_failure = queue.message();
                return;
            }
            useQueue(*queue);
        }
        m_spool.setData(QByteArray());
        m_spool.open(QIODevice::WriteOnly);
    }
    m_writer = newWriter(output);
    m_writer->setPageLayout(pageLayout());
    if (!m_painter.begin(m_writer.get()))
        m_failure = QStringLiteral("文書を始められません。");
}

void QtPrinterSurface::startPage()
{
    if (!m_painter.isActive())
        return;
    m_writer->setPageLayout(pageLayout());
    if (!m_writer->newPage())
        m_failure = QStringLiteral("次のページを始められません。");
}

void QtPrinterSurface::drawText(double x, double y, const QString& text, const PrinterFont& font)
{
    if (!m_painter.isActive() || text.isEmpty())
        return;
    const QFont qt = qtFont(font);
    m_painter.setFont(qt);
    // The printer object places a text by its top-left corner, Qt by its baseline.
    m_painter.drawText(
        QPointF(x * DevicePerTwip, y * DevicePerTwip + QFontMetricsF(qt, m_writer.get()).ascent()), text);
}

void QtPrinterSurface::drawLine(double x1, double y1, double x2, double y2, int widthDots)
{
    if (!m_painter.isActive())
        return;
    const double k = DevicePerTwip;
    QPen pen(Qt::black, widthDots * 1440.0 / m_dotsPerInch * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
}

Status QtPrinterSurface::sendDocument()
{
    if (m_file) {
        for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
            const Result<bool> put = m_file->commitAs(m_outputFile);
            if (!put)
                return put.status();
            if (*put)
                return Status::success();
            // Another document took the name since this one started: the number after the highest now.
            m_outputFile = nextPdfFile();
        }
        return Status::failure(QStringLiteral("%1 に空いている名前がありません。").arg(m_pdfFolder));
    }
    return spoolPdf(deviceName(), QCoreApplication::applicationName(), m_spool.data(), m_firstPage);
}

Status QtPrinterSurface::finishDocument()
{
    if (m_painter.isActive() && !m_painter.end() && m_failure.isEmpty())
        m_failure = QStringLiteral("印刷を終えられません。");
    m_writer.reset();
    if (m_failure.isEmpty()) {
        if (const Status sent = sendDocument(); !sent)
            m_failure = sent.message();
    }
    // An uncommitted file goes with its work name.
    m_file.reset();
    m_spool.close();
    m_spool.setData(QByteArray());
    if (m_failure.isEmpty())
        return Status::success();
    m_outputFile.clear();
    return Status::failure(QStringLiteral("プリンター「%1」で印刷できませんでした。\r%2").arg(deviceName(), m_failure));
}

} // namespace krm
