#include "forms/QtPrinterSurface.h"

#include "forms/CupsSpooler.h"
#include "forms/UiMetrics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>

namespace krm {

namespace {

// Dots to the inch of the drawn document.
constexpr int Resolution = 1200;
// The unprintable border of a common office printer, given to the PDF printers.
constexpr double PdfMarginPoints = 12;
constexpr double TwipsPerPoint = 20;
constexpr double DevicePerTwip = Resolution / 1440.0;

PageSettings settingsOf(const QPageSize& size)
{
    switch (size.id()) {
    case QPageSize::A3:
        return { paper::A3, orientation::Portrait, 0, 0 };
    case QPageSize::A4:
        return { paper::A4, orientation::Portrait, 0, 0 };
    case QPageSize::JisB5:
        return { paper::B5Jis, orientation::Portrait, 0, 0 };
    default:
        break;
    }
    const QSizeF points = size.sizePoints();
    if (points.isEmpty())
        return {};
    return { paper::UserDefined, orientation::Portrait, qRound(points.height() * TwipsPerPoint),
        qRound(points.width() * TwipsPerPoint) };
}

PageSettings deviceSettings(const QString& deviceName, bool pdf)
{
    if (pdf)
        return {};
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    return info.isNull() ? PageSettings() : settingsOf(info.defaultPageSize());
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
    : PrinterSurface(deviceName, deviceSettings(deviceName, !pdfFolder.isEmpty()))
    , m_pdfFolder(pdfFolder)
    , m_openFile(std::move(openFile))
    , m_metrics(newWriter(&m_nowhere))
{
    installFontSubstitutions();
    if (m_pdfFolder.isEmpty()) {
        m_systemPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_systemPrinter->setPrinterName(deviceName);
        m_systemPrinter->setFullPage(false);
        m_dotsPerInch = m_systemPrinter->resolution();
    }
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
    QPageSize size;
    QPageLayout::Orientation turn
        = settings.orientation == orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    switch (settings.paperSize) {
    case paper::A3:
        size = QPageSize(QPageSize::A3);
        break;
    case paper::B5Jis:
        size = QPageSize(QPageSize::JisB5);
        break;
    case paper::UserDefined:
        // The page keeps the height and width it was given, as it stands.
        size = QPageSize(QSizeF(settings.customWidth / TwipsPerPoint, settings.customHeight / TwipsPerPoint),
            QPageSize::Point, QString(), QPageSize::ExactMatch);
        turn = QPageLayout::Portrait;
        break;
    default:
        size = QPageSize(QPageSize::A4);
        break;
    }
    QMarginsF margins(PdfMarginPoints, PdfMarginPoints, PdfMarginPoints, PdfMarginPoints);
    if (m_systemPrinter) {
        // A real printer prints as close to the paper's edges as it can for that paper.
        m_systemPrinter->setPageSize(size);
        m_systemPrinter->setPageOrientation(turn);
        QPageLayout device = m_systemPrinter->pageLayout();
        device.setUnits(QPageLayout::Point);
        margins = device.minimumMargins();
    }
    return QPageLayout(size, turn, margins, QPageLayout::Point);
}

QString QtPrinterSurface::nextPdfFile() const
{
    const QString program = QCoreApplication::applicationName();
    const QRegularExpression numbered(QStringLiteral("^%1-(\\d+)\\.pdf$").arg(QRegularExpression::escape(program)),
        QRegularExpression::CaseInsensitiveOption);
    int highest = 0;
    for (const QString& name : QDir(m_pdfFolder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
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
    if (m_file)
        return m_file->commit();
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
