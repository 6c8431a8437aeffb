/*
 * Builds the fixed-size converter dialog from twip measures and places it on its screen. The
 * conversion is started from the first paint through a zero-delay timer. While the run blocks the
 * event loop, its ConversionView calls set the phase and detail lines and the busy cursor. After a
 * converted end the completion line stays for the pause before the window closes; any other end
 * closes it at once.
 */
#include "takeoffdb/VintraWindow.h"

#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"
#include "platform/Drives.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace krm::takeoffdb {
namespace {

constexpr double FormWidth = 6700;
constexpr double FormHeight = 4750;
// The left edge is centred on a 1024-pixel screen whatever the screen's width: (15360 - 6700) \ 2 = 4330.
constexpr double FixedScreenWidth = 15360;

// A line starts hidden; showPhase or showDetail shows it together with its first text.
QLabel* lineLabel(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 14.25));
    label->setGeometry(geometry);
    label->hide();
    return label;
}

} // namespace

VintraWindow::VintraWindow(Services services, std::chrono::milliseconds pause, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_boxes(services.boxes)
    , m_pause(pause)
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("データコンバート"));
    setFixedSize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    m_working = makeLabel(this, QStringLiteral("処 理 中"), 36, Qt::black, false, QStringLiteral("ＭＳ 明朝"));
    m_working->setObjectName(QStringLiteral("Label1"));
    m_working->move(twipsToPixels(1920), twipsToPixels(360));
    m_phase = lineLabel(this, QStringLiteral("Label2"), twipsRect(1260, 1500, 4155, 285));
    m_detail = lineLabel(this, QStringLiteral("Label3"), twipsRect(1900, 2220, 2900, 285));
    QPalette navy = m_detail->palette();
    navy.setColor(QPalette::WindowText, DarkBlue);
    m_detail->setPalette(navy);
    place();
}

void VintraWindow::place()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    // Each difference is rounded to whole twips, then halved with truncation.
    const long left = std::lround(FixedScreenWidth - FormWidth) / 2;
    // Unlike the left edge, the top goes by the real screen height: the screen height in twips
    // less the form height, rounded to whole twips and then halved with truncation.
    const long top = std::lround(pixelsToTwips(area.height()) - FormHeight) / 2;
    move(area.x() + twipsToPixels(static_cast<double>(left)), area.y() + twipsToPixels(static_cast<double>(top)));
}

void VintraWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Later paints find the flag set, so only the first paint schedules a run.
    if (m_started)
        return;
    m_started = true;
    // Once the window stands on the screen: the run blocks its event loop until it is done.
    QTimer::singleShot(0, this, &VintraWindow::runConversion);
}

void VintraWindow::runConversion()
{
    // Set here as well, so a direct call made before any paint stops the paint from scheduling a
    // second run.
    m_started = true;
    // A second call after a run has ended returns without converting again.
    if (m_lastEnd)
        return;
    ConversionRun run(Drives::instance().appPath() + QStringLiteral("\\Data\\"), m_boxes, *this);
    m_lastEnd = run.run();
    m_working->hide();
    m_detail->setText(QString());
    // Any end other than Converted closes the window at once, without the completion line.
    if (*m_lastEnd != ConversionRun::End::Converted) {
        endProgram();
        return;
    }
    showPhase(QStringLiteral("コンバート完了"));
    // The pause runs on the event loop's timer, so the window keeps painting while it waits.
    QTimer::singleShot(m_pause, this, &VintraWindow::endProgram);
}

void VintraWindow::showPhase(const QString& text)
{
    m_phase->setText(text);
    m_phase->show();
    // repaint paints at once; a queued update would not show until the run gave the event loop
    // back.
    m_phase->repaint();
}

void VintraWindow::showDetail(const QString& text)
{
    m_detail->setText(text);
    m_detail->show();
    m_detail->repaint();
}

void VintraWindow::setBusy(bool busy)
{
    m_busy.set(busy);
}

void VintraWindow::endProgram()
{
    close();
    // ended is emitted only after the window has closed.
    emit ended();
}

} // namespace krm::takeoffdb
