/*
 * Builds the backup window from panel controls placed in twips around a project grid, and links
 * the picker, drive list, number box and buttons for keyboard use. Construction only creates and
 * places controls; startUp must follow to fill the grid and select the current project. Each run
 * reads the number box and drive list when clicked and keeps its outcome for lastRun.
 */
#include "backup/BackupWindow.h"

#include "backup/BackupStartUp.h"
#include "family/DriveList.h"
#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "forms/GridView.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"

#include <QPushButton>
#include <QTableView>

namespace krm::backup {
namespace {

// In twips, converted to pixels at every layout; the grid's height comes from the band the panels
// leave.
constexpr double GridWidth = 15375;
// The line of the drive list, the number box and the buttons, in twips.
constexpr double RowTop = 660;
constexpr double RowHeight = 420;
// The 510-twip buttons start 45 twips above the 420-twip row, spanning 615 to 1125 around the
// row's 660 to 1080.
constexpr double ButtonTop = RowTop - 45;

} // namespace

BackupWindow::BackupWindow(Services services, QWidget* parent)
    : FamilyWindow({ QStringLiteral("BACKUP2"), QStringLiteral("データバックアップ"),
                       QStringLiteral("工事別・データバックアップ"), 15270, 11145 },
        std::move(services), parent)
{
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("dbgKoj"));

    using Control = PanelControl;
    addPanelControls({
        Control::label("Label1",
            QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先と工事名を選択して、F1キーを押して下さい。　[PageUp・PageDown・↑↓] =  選択"),
            { 240, 60 }, 14.25),
        Control::label("Label3",
            QStringLiteral("（ﾊﾞｯｸｱｯﾌﾟ先は C: を左ｸﾘｯｸすると存在するドライブが表示されるので、ﾊﾞｯｸｱｯﾌﾟする先のドライブ"
                           "をｸﾘｯｸします ※通常は C: 以外を選択）"),
            { 240, 390 }, 9.75, Red),
        Control::label("Label2", QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先＝"), { 240, RowTop, 0, RowHeight }, 12, DarkBlue),
        // The drive list keeps the system's font, as the backup's window had it.
        Control::driveList("Drive1", { 1920, RowTop, 2900, RowHeight }, Control::Font::System),
        Control::label("Label5", QStringLiteral("（ﾄﾞﾗｲﾌﾞ名の前の絵が　ＣＤ　の絵のドライブを選択します）"),
            { 1920, RowTop + RowHeight + 30 }, 9.75, DarkBlue),
        Control::label("Label4", QStringLiteral("工事ＮＯ＝"), { 5040, RowTop, 0, RowHeight }, 12, DarkBlue),
        Control::numberBox("txtKojNo", NumberBox::Input::DigitsOnly, { 6270, RowTop, 1000, RowHeight }),
        Control::button("cmdBackUp", QStringLiteral("実行(F1)"), { 9960, ButtonTop, 2000, 510 }),
        Control::button("cmdExit", QStringLiteral("終了（ESC）"), { 13020, ButtonTop, 2000, 510 }),
    });
    m_drives = panelControl<DriveList>("Drive1");
    m_numberBox = panelControl<NumberBox>("txtKojNo");
    m_runButton = panelControl<QPushButton>("cmdBackUp");
    m_exitButton = panelControl<QPushButton>("cmdExit");

    // The drive list's Enter moves focus to the number box; the picker gets the run button and the
    // drive list as its targets.
    m_picker = new ProjectPicker(m_grid, m_numberBox, PickerOptions::backup(), this);
    m_picker->enterTarget = m_runButton;
    m_picker->leftTarget = m_drives;
    m_drives->onEnter = [this] { m_numberBox->setFocus(Qt::OtherFocusReason); };

    connect(m_runButton, &QPushButton::clicked, this, &BackupWindow::runBackup);
    connect(m_exitButton, &QPushButton::clicked, this, &BackupWindow::endProgram);

    // Tab order follows the controls' x positions, left to right: 1920, 6270, 9960, 13020.
    setTabOrder(m_drives, m_numberBox);
    setTabOrder(m_numberBox, m_runButton);
    setTabOrder(m_runButton, m_exitButton);
    layOut();
}

BackupWindow::~BackupWindow() = default;

bool BackupWindow::startUp()
{
    // The grid loads only after the shared start-up succeeds; either failing ends the program
    // before the window shows.
    if (!startBackupProgram(m_state, m_services, *this))
        return false;
    if (!loadProjectGrid(*m_picker))
        return false;
    // The number box and the grid selection both start on the current project, with focus in the
    // number box.
    m_numberBox->setText(QString::number(m_state.currentProjectNo));
    m_picker->locateProject(m_state.currentProjectNo);
    m_numberBox->setFocus(Qt::OtherFocusReason);
    return true;
}

void BackupWindow::runBackup()
{
    // Each click builds a fresh BackupRun with the pump runGuarded supplies and this window as its
    // view.
    runGuarded([this](EventPump& pump) {
        BackupRun run(m_state, m_services, pump, *this);
        m_lastRun = run.run(m_numberBox->text(), m_drives->drive());
    });
}

void BackupWindow::focusExit()
{
    m_exitButton->setFocus(Qt::OtherFocusReason);
}

void BackupWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void BackupWindow::layOut()
{
    const QRect middle = layOutPanels();
    // The grid takes the fixed width and exactly the middle band between the panels.
    m_grid->setGeometry(0, middle.top(), twipsToPixels(GridWidth), middle.height());
}

} // namespace krm::backup
