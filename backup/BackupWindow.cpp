#include "backup/BackupWindow.h"

#include "backup/BackupStartUp.h"
#include "family/DriveList.h"
#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "forms/GridView.h"
#include "forms/Panel3D.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"
#include "platform/MessageBoxes.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace krm {
namespace {

const double GridWidth = 15375;
const double RowTop = 660;
const double RowHeight = 420;

} // namespace

BackupWindow::BackupWindow(Services services, QWidget* parent)
    : FamilyWindow({ QStringLiteral("BACKUP2"), QStringLiteral("データバックアップ"),
                       QStringLiteral("工事別・データバックアップ"), 15270, 11145 },
        std::move(services), parent)
{
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("dbgKoj"));

    Panel3D* panel = bottomPanel();
    m_label1 = makeLabel(panel,
        QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先と工事名を選択して、F1キーを押して下さい。　[PageUp・PageDown・↑↓] =  選択"), 14.25);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label3 = makeLabel(panel,
        QStringLiteral(
            "（ﾊﾞｯｸｱｯﾌﾟ先は C: を左ｸﾘｯｸすると存在するドライブが表示されるので、ﾊﾞｯｸｱｯﾌﾟする先のドライブをｸﾘｯｸします "
            "※通常は C: 以外を選択）"),
        9.75, Red);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label2 = makeLabel(panel, QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先＝"), 12, DarkBlue);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_drives = new DriveList(panel);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_label5
        = makeLabel(panel, QStringLiteral("（ﾄﾞﾗｲﾌﾞ名の前の絵が　ＣＤ　の絵のドライブを選択します）"), 9.75, DarkBlue);
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_label4 = makeLabel(panel, QStringLiteral("工事ＮＯ＝"), 12, DarkBlue);
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_numberBox = new NumberBox(NumberBox::Input::DigitsOnly, panel);
    m_numberBox->setObjectName(QStringLiteral("txtKojNo"));
    m_numberBox->setFont(familyControlFont());
    m_runButton = makeButton(QStringLiteral("実行(F1)"), QStringLiteral("cmdBackUp"));
    m_exitButton = makeButton(QStringLiteral("終了（ESC）"), QStringLiteral("cmdExit"));

    m_picker = new ProjectPicker(m_grid, m_numberBox, PickerOptions::backup(), this);
    m_picker->enterTarget = m_runButton;
    m_picker->leftTarget = m_drives;
    m_drives->onEnter = [this] { m_numberBox->setFocus(Qt::OtherFocusReason); };

    connect(m_runButton, &QPushButton::clicked, this, &BackupWindow::runBackup);
    connect(m_exitButton, &QPushButton::clicked, this, &BackupWindow::endProgram);

    setTabOrder(m_drives, m_numberBox);
    setTabOrder(m_numberBox, m_runButton);
    setTabOrder(m_runButton, m_exitButton);
    layOut();
}

BackupWindow::~BackupWindow() = default;

bool BackupWindow::startUp()
{
    if (!startBackupProgram(m_state, m_services, *this))
        return false;
    if (!loadProjectGrid(*m_picker))
        return false;
    m_numberBox->setText(QString::number(m_state.currentProjectNo));
    m_picker->locateProject(m_state.currentProjectNo);
    m_numberBox->setFocus(Qt::OtherFocusReason);
    return true;
}

void BackupWindow::runBackup()
{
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
    m_grid->setGeometry(0, middle.top(), twipsToPixels(GridWidth), middle.height());

    m_label1->move(twipsToPixels(240), twipsToPixels(60));
    m_label3->move(twipsToPixels(240), twipsToPixels(390));
    const int rowTop = twipsToPixels(RowTop);
    const int rowHeight = twipsToPixels(RowHeight);
    const auto centre = [&](QWidget* widget) { return rowTop + (rowHeight - widget->height()) / 2; };
    m_label2->move(twipsToPixels(240), centre(m_label2));
    m_drives->setGeometry(twipsToPixels(1920), rowTop, twipsToPixels(2900), rowHeight);
    m_label5->move(twipsToPixels(1920), rowTop + rowHeight + twipsToPixels(30));
    m_label4->move(twipsToPixels(5040), centre(m_label4));
    m_numberBox->setGeometry(twipsToPixels(6270), rowTop, twipsToPixels(1000), rowHeight);
    m_runButton->setGeometry(twipsToPixels(9960), rowTop - twipsToPixels(45), twipsToPixels(2000), twipsToPixels(510));
    m_exitButton->setGeometry(
        twipsToPixels(13020), rowTop - twipsToPixels(45), twipsToPixels(2000), twipsToPixels(510));
}

} // namespace krm
