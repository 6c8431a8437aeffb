/*
 * A raised frame with a 2-pixel line. Its optional caption is a centred plain-text label, made on
 * the first setCaption and kept covering the whole panel on every resize.
 */
#include "forms/Panel3D.h"

#include <QLabel>

namespace krm {

Panel3D::Panel3D(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
}

void Panel3D::setCaption(const QString& caption, const QFont& font)
{
    if (!m_caption) {
        m_caption = new QLabel(this);
        m_caption->setAlignment(Qt::AlignCenter);
        m_caption->setTextFormat(Qt::PlainText);
    }
    m_caption->setFont(font);
    m_caption->setText(caption);
    m_caption->setGeometry(rect());
}

void Panel3D::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_caption)
        m_caption->setGeometry(rect());
}

} // namespace krm
