#include "forms/WaitDialog.h"

#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QLabel>
#include <QPainter>
#include <qdrawutil.h>

namespace krm {
namespace {

// The frame of a fixed dialog border and its caption bar, in pixels, as the window system draws them for a
// window that does not have the activation (the main window keeps it).
constexpr int BorderWidth = 3;
constexpr int CaptionHeight = 18;
const QColor CaptionColour(0x80, 0x80, 0x80);
const QColor CaptionTextColour(0xD4, 0xD0, 0xC8);

} // namespace

WaitDialog::WaitDialog(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("WAITDLG"));
    setWindowTitle(QStringLiteral("お待ち下さい"));
    setModal(false);
    // Shown without blocking: the main window keeps the activation and its focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFixedSize(twipsToPixels(3480), twipsToPixels(1515));
    // The labels stand in the client area, below the caption bar.
    const QPoint client(BorderWidth, BorderWidth + CaptionHeight);
    m_firstLine = makeLabel(this, QStringLiteral("バックアップデータ検索中"), 11.25, Red);
    m_firstLine->setObjectName(QStringLiteral("Label1"));
    m_secondLine = makeLabel(this, QStringLiteral("しばらくお待ち下さい"), 11.25, Red);
    m_secondLine->setObjectName(QStringLiteral("Label2"));
    m_firstLine->move(client + QPoint(twipsToPixels(360), twipsToPixels(240)));
    m_secondLine->move(client + QPoint(twipsToPixels(360), twipsToPixels(720)));
}

void WaitDialog::setFirstLine(const QString& text)
{
    m_firstLine->setText(text);
    m_firstLine->adjustSize();
}

void WaitDialog::setSecondLine(const QString& text)
{
    m_secondLine->setText(text);
    m_secondLine->adjustSize();
    m_secondLine->setVisible(!text.isEmpty());
}

QString WaitDialog::firstLine() const
{
    return m_firstLine->text();
}

void WaitDialog::showNow()
{
    centerForm(this);
    show();
    // Only a window that is on the screen can be drawn on; one that is not there in time is drawn when it comes.
    (void)waitUntilExposed(this);
    repaint();
}

void WaitDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette());
    const QRect caption(BorderWidth, BorderWidth, width() - 2 * BorderWidth, CaptionHeight);
    painter.fillRect(caption, CaptionColour);
    painter.setPen(CaptionTextColour);
    painter.setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
    painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
}

} // namespace krm
