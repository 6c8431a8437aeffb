/*
 * Implements the progress window as a non-modal, fixed-size dialog that opens without taking the
 * activation. show clears the page and centres the window, setPage writes the page number, and
 * each of them redraws at once and pumps events. close hides the window, hands the activation back
 * to the parent and pumps the pending events.
 */
#include "customerprint/PrintProgressDialog.h"

#include "forms/QtEventPump.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QLabel>

namespace krm::customerprint {

PrintProgressDialog::PrintProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PRINTDLG"));
    setWindowTitle(QStringLiteral("印刷"));
    setModal(false);
    // The selection window keeps the activation while the progress window is shown.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(twipsToPixels(3600), twipsToPixels(1500));
    QLabel* printing = makeLabel(this, QStringLiteral("ただいま印刷中..."), 12, DarkBlue);
    printing->setObjectName(QStringLiteral("Label1"));
    printing->move(twipsToPixels(360), twipsToPixels(240));
    QLabel* page = makeLabel(this, QStringLiteral("ページ："), 12, DarkBlue);
    page->setObjectName(QStringLiteral("Label2"));
    page->move(twipsToPixels(360), twipsToPixels(840));
    m_page = makeLabel(this, QString(), 12, DarkBlue);
    m_page->setObjectName(QStringLiteral("lblPage"));
    m_page->setGeometry(twipsRect(1560, 840, 1500, 360));
}

void PrintProgressDialog::redraw()
{
    // repaint paints at once, and the pump then lets pending events run while the print run holds
    // the thread.
    repaint();
    QtEventPump pump;
    pump.pump();
}

void PrintProgressDialog::show()
{
    // Cleared so that the page of an earlier run is not shown.
    m_page->clear();
    QDialog::show();
    centerForm(this);
    redraw();
}

void PrintProgressDialog::setPage(int page)
{
    m_page->setText(QString::number(page));
    redraw();
}

void PrintProgressDialog::close()
{
    hide();
    // The window system may have given this window the activation; the window behind takes it back.
    if (parentWidget() && parentWidget()->isVisible())
        parentWidget()->activateWindow();
    // Whatever was typed while the document printed goes nowhere.
    QtEventPump pump;
    pump.pump();
}

} // namespace krm::customerprint
