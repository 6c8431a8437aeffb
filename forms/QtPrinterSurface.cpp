#include "forms/QtPrinterSurface.h"

#include "forms/UiMetrics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

namespace krm {

namespace {

// The unprintable border of a common office printer, given to the PDF printers.
constexpr double PdfMarginPoints = 12;
constexpr double TwipsPerPoint = 20;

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

} // namespace

QtPrinterSurface::QtPrinterSurface(const QString& deviceName, const QString& pdfFolder)
    : PrinterSurface(deviceName, deviceSettings(deviceName, !pdfFolder.isEmpty()))
    , m_pdfFolder(pdfFolder)
    , m_printer(QPrinter::HighResolution)
{
    installFontSubstitutions();
    m_printer.setFullPage(false);
    m_printer.setDocName(QCoreApplication::applicationName());
    if (m_pdfFolder.isEmpty()) {
        m_printer.setPrinterName(deviceName);
        m_dotsPerInch = m_printer.resolution();
    } else {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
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

double QtPrinterSurface::devicePerTwip() const
{
    return m_printer.resolution() / 1440.0;
}

double QtPrinterSurface::measureText(const QString& text, const PrinterFont& font) const
{
    return QFontMetricsF(qtFont(font), &m_printer).horizontalAdvance(text) / devicePerTwip();
}

void QtPrinterSurface::applyPageSettings()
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
    m_printer.setPageSize(size);
    m_printer.setPageOrientation(turn);
    if (m_pdfFolder.isEmpty()) {
        // A real printer prints as close to the paper's edges as it can for that paper.
        const QPageLayout layout = m_printer.pageLayout();
        m_printer.setPageMargins(layout.minimumMargins(), layout.units());
    } else {
        m_printer.setPageMargins(
            QMarginsF(PdfMarginPoints, PdfMarginPoints, PdfMarginPoints, PdfMarginPoints), QPageLayout::Point);
    }
}

QString QtPrinterSurface::nextPdfFile() const
{
    const QString program = QCoreApplication::applicationName();
    for (int number = 1;; ++number) {
        const QString path
            = QDir(m_pdfFolder).filePath(QStringLiteral("%1-%2.pdf").arg(program).arg(number, 4, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(path))
            return path;
    }
}

void QtPrinterSurface::startDocument()
{
    m_failure.clear();
    applyPageSettings();
    if (!m_pdfFolder.isEmpty()) {
        if (!QDir().mkpath(m_pdfFolder)) {
            m_failure = QStringLiteral("出力先のフォルダ %1 を作れません。").arg(m_pdfFolder);
            return;
        }
        m_outputFile = nextPdfFile();
        m_printer.setOutputFileName(m_outputFile);
    }
    if (!m_painter.begin(&m_printer))
        m_failure = m_pdfFolder.isEmpty() ? QStringLiteral("プリンターに接続できません。")
                                          : QStringLiteral("%1 に書き込めません。").arg(m_outputFile);
}

void QtPrinterSurface::startPage()
{
    if (!m_painter.isActive())
        return;
    applyPageSettings();
    if (!m_printer.newPage())
        m_failure = QStringLiteral("次のページを始められません。");
}

void QtPrinterSurface::drawText(double x, double y, const QString& text, const PrinterFont& font)
{
    if (!m_painter.isActive() || text.isEmpty())
        return;
    const QFont qt = qtFont(font);
    m_painter.setFont(qt);
    // The printer object places a text by its top-left corner, Qt by its baseline.
    const double k = devicePerTwip();
    m_painter.drawText(QPointF(x * k, y * k + QFontMetricsF(qt, &m_printer).ascent()), text);
}

void QtPrinterSurface::drawLine(double x1, double y1, double x2, double y2, int widthDots)
{
    if (!m_painter.isActive())
        return;
    const double k = devicePerTwip();
    QPen pen(Qt::black, widthDots * 1440.0 / m_dotsPerInch * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
}

Status QtPrinterSurface::finishDocument()
{
    if (m_painter.isActive() && !m_painter.end() && m_failure.isEmpty())
        m_failure = QStringLiteral("印刷を終えられません。");
    if (m_failure.isEmpty() && m_printer.printerState() == QPrinter::Error)
        m_failure = QStringLiteral("印刷が取り消されました。");
    if (m_failure.isEmpty())
        return Status::success();
    return Status::failure(QStringLiteral("プリンター「%1」で印刷できませんでした。\r%2").arg(deviceName(), m_failure));
}

} // namespace krm
