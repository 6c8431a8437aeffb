#include "backup/BackupWindow.h"

#include "common/DriveList.h"
#include "common/FamilyStartUp.h"
#include "common/NumberBox.h"
#include "common/Panel3D.h"
#include "common/ProjectPicker.h"
#include "common/WaitDialog.h"
#include "common/WindowParts.h"
#include "db/DbError.h"
#include "lha/Unlha.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"
#include "platform/UiMetrics.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace krm {
namespace {

const double DesignWidth = 15270;
const double DesignHeight = 11145;
const double TopPanelHeight = 1050;
const double BottomPanelHeight = 1500;
const double GridWidth = 15375;
const double RowTop = 660;
const double RowHeight = 420;

QFont buttonFont()
{
    return windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true);
}

}  // namespace

BackupWindow::BackupWindow(MessageBoxes& boxes, ProcessLauncher& launcher, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_boxes(boxes), m_launcher(launcher)
{
    setObjectName(QStringLiteral("BACKUP2"));
    setWindowTitle(QStringLiteral("データバックアップ"));
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));

    m_topPanel = new Panel3D(this);
    m_topPanel->setObjectName(QStringLiteral("SSPanel1"));
    m_topPanel->setCaption(QStringLiteral("工事別・データバックアップ"),
                           windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 27.75, true, true));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("dbgKoj"));

    m_bottomPanel = new Panel3D(this);
    m_bottomPanel->setObjectName(QStringLiteral("SSPanel2"));
    m_label1 = makeLabel(m_bottomPanel,
                         QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先と工事名を選択して、F1キーを押して下さい。　[PageUp・PageDown・↑↓] =  選択"), 14.25);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label3 = makeLabel(m_bottomPanel,
                         QStringLiteral("（ﾊﾞｯｸｱｯﾌﾟ先は C: を左ｸﾘｯｸすると存在するドライブが表示されるので、ﾊﾞｯｸｱｯﾌﾟする先のドライブをｸﾘｯｸします ※通常は C: 以外を選択）"),
                         9.75, Red);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label2 = makeLabel(m_bottomPanel, QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先＝"), 12, DarkBlue);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_drives = new DriveList(m_bottomPanel);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_label5 = makeLabel(m_bottomPanel, QStringLiteral("（ﾄﾞﾗｲﾌﾞ名の前の絵が　ＣＤ　の絵のドライブを選択します）"), 9.75, DarkBlue);
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_label4 = makeLabel(m_bottomPanel, QStringLiteral("工事ＮＯ＝"), 12, DarkBlue);
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_numberBox = new NumberBox(NumberBox::Input::DigitsOnly, m_bottomPanel);
    m_numberBox->setObjectName(QStringLiteral("txtKojNo"));
    m_numberBox->setFont(buttonFont());
    m_runButton = new QPushButton(QStringLiteral("実行(F1)"), m_bottomPanel);
    m_runButton->setObjectName(QStringLiteral("cmdBackUp"));
    m_runButton->setFont(buttonFont());
    m_exitButton = new QPushButton(QStringLiteral("終了（ESC）"), m_bottomPanel);
    m_exitButton->setObjectName(QStringLiteral("cmdExit"));
    m_exitButton->setFont(buttonFont());

    m_wait = new WaitDialog(this);

    archiver = [](const QString& commandLine) { return lha::Run_Unlha(commandLine); };

    m_picker = new ProjectPicker(m_grid, m_numberBox, PickerOptions::backup(), this);
    m_picker->enterTarget = m_runButton;
    m_picker->leftTarget = m_drives;
    m_drives->onEnter = [this] { m_numberBox->setFocus(Qt::OtherFocusReason); };

    connect(m_runButton, &QPushButton::clicked, this, &BackupWindow::runBackup);
    connect(m_exitButton, &QPushButton::clicked, this, &BackupWindow::endProgram);

    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers modifiers) { return onKey(key, modifiers); });
    m_keys->setEnabled(false);

    setTabOrder(m_drives, m_numberBox);
    setTabOrder(m_numberBox, m_runButton);
    setTabOrder(m_runButton, m_exitButton);
    layOut();
}

BackupWindow::~BackupWindow() = default;

bool BackupWindow::startUp()
{
    FamilyStartUp startUp(m_state, m_boxes, m_launcher);
    if (!startUp.checkSiteDatabase())
        return false;
    startUp.readSiteDbName();
    if (!startUp.openRegistryDb())
        return false;
    startUp.findSelectedProject();
    centerForm(this);
    m_keys->setEnabled(true);
    startUp.checkSdNames(4);
    try {
        m_picker->refresh(m_state.registry());
    } catch (const db::DbError& error) {
        m_boxes.inform(QStringLiteral("データベースを開けません。\r") + error.description());
        return false;
    }
    m_picker->setupGrid();
    m_numberBox->setText(QString::number(m_state.currentProjectNo));
    m_picker->locateProject(m_state.currentProjectNo);
    m_numberBox->setFocus(Qt::OtherFocusReason);
    return true;
}

bool BackupWindow::onKey(int key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F1) {
        runBackup();
        return true;
    }
    if (key == Qt::Key_Escape) {
        endProgram();
        return true;
    }
    return false;
}

void BackupWindow::runBackup()
{
    // Input is kept out while a run lets the window system process events; this guards any other route in.
    if (m_running)
        return;
    m_running = true;
    std::unique_ptr<EventPump> pump = makeEventPump ? makeEventPump() : std::make_unique<QtEventPump>();
    BackupRun run(m_state, m_boxes, m_launcher, *pump, archiver, *this);
    m_lastRun = run.run(m_numberBox->text(), m_drives->drive());
    m_running = false;
}

void BackupWindow::showWait(const QString& firstLine)
{
    m_wait->setFirstLine(firstLine);
    m_wait->showNow();
}

void BackupWindow::closeWait()
{
    m_wait->hide();
    // The window system may have given the wait window the activation; the main window takes it back.
    if (isVisible())
        activateWindow();
}

void BackupWindow::focusExit()
{
    m_exitButton->setFocus(Qt::OtherFocusReason);
}

void BackupWindow::endProgram()
{
    close();
    emit ended();
}

void BackupWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void BackupWindow::layOut()
{
    const int top = twipsToPixels(TopPanelHeight);
    const int bottom = twipsToPixels(BottomPanelHeight);
    m_topPanel->setGeometry(0, 0, width(), top);
    m_bottomPanel->setGeometry(0, height() - bottom, width(), bottom);
    m_grid->setGeometry(0, top, twipsToPixels(GridWidth), std::max(height() - top - bottom, 0));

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
    m_exitButton->setGeometry(twipsToPixels(13020), rowTop - twipsToPixels(45), twipsToPixels(2000), twipsToPixels(510));
}

}  // namespace krm
