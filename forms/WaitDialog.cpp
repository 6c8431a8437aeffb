#include "forms/WaitDialog.h"

#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QCoreApplication>
#include <QLabel>

namespace krm {

WaitDialog::WaitDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WAITDLG"));
    setWindowTitle(QStringLiteral("お待ち下さい"));
    setModal(false);
    // Shown without blocking: the main window keeps the activation and its focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFixedSize(twipsToPixels(3480), twipsToPixels(1515));
    m_label1 = makeLabel(this, QStringLiteral("バックアップデータ検索中"), 11.25, Red);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label2 = makeLabel(this, QStringLiteral("しばらくお待ち下さい"), 11.25, Red);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label1->move(twipsToPixels(360), twipsToPixels(240));
    m_label2->move(twipsToPixels(360), twipsToPixels(720));
}

void WaitDialog::setFirstLine(const QString& text)
{
    m_label1->setText(text);
    m_label1->adjustSize();
}

void WaitDialog::setSecondLine(const QString& text)
{
    m_label2->setText(text);
    m_label2->adjustSize();
    m_label2->setVisible(!text.isEmpty());
}

QString WaitDialog::firstLine() const
{
    return m_label1->text();
}

void WaitDialog::showNow()
{
    show();
    centerForm(this);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace krm
