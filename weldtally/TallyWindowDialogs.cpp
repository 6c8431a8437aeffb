// The dialogs the tally window opens, and what the weld lists read of it.

#include "weldtally/TallyWindow.h"

#include "weldtally/LoadTallyDialog.h"
#include "weldtally/PrintSelectDialog.h"
#include "weldtally/SaveTallyDialog.h"
#include "weldtally/TallyManagerDialog.h"
#include "weldtally/TallyTextBox.h"

#include "db/DbError.h"
#include "platform/MessageBoxes.h"

namespace krm::weldtally {

void TallyWindow::showLoadDialog()
{
    LoadTallyDialog dialog(m_session, m_boxes, this);
    if (dialog.prepare() && dialog.exec() == QDialog::Accepted)
        showLoadedTally(dialog.memos());
}

void TallyWindow::showSaveDialog()
{
    try {
        SaveTallyDialog dialog(m_session, m_boxes, m_clock, { m_memo1->text(), m_memo2->text() }, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    } catch (const db::DbError& error) {
        m_boxes.inform(error.numberedTextNaming());
        return;
    }
    // A save shows the single diameters, whichever option button is chosen.
    applyOption(1);
    raise();
    activateWindow();
}

void TallyWindow::showManagerDialog()
{
    TallyManagerDialog dialog(m_session, m_boxes, this);
    if (dialog.prepare())
        dialog.exec();
}

void TallyWindow::showPrintDialog()
{
    // The dialog has no owner: it is modal for the whole program.
    PrintSelectDialog dialog([this](const PrintChoices& choices) { m_printing->print(reportSource(), choices); });
    dialog.exec();
}

WeldReportSource TallyWindow::reportSource() const
{
    WeldReportSource source;
    source.grid = &m_session.grid;
    source.displayOption = selectedOption();
    for (int column : m_display.middleColumns()) {
        if (column >= tallycol::FirstCount && column <= tallycol::LastCount)
            source.visibleCountColumns.push_back(column);
    }
    source.year = m_year->text();
    source.month = m_month->text();
    source.day = m_day->text();
    source.memo1 = m_memo1->text();
    source.memo2 = m_memo2->text();
    source.projectName = m_session.project.projectName;
    source.longProjectName = m_session.project.longProjectName;
    source.ownCompanyName = m_session.settings.ownCompanyName;
    return source;
}

} // namespace krm::weldtally
