/*
 * Builds and runs the reset window. The constructor lays out the bottom panel: the project number
 * box, the hidden range boxes, the three buttons, the status line, the framed no-confirmation mark
 * and the progress bar. It also hooks the grid's picker, keys and clicks to the window's handlers.
 * startUp runs the reset start-up, loads the grid, and then either queues a run or waits with the
 * current project number in the box. Each run builds a fresh ResetRun over this window, which
 * answers the run's, the start-up's and the wipe's view calls through the methods below.
 */
#include "reset/ResetWindow.h"

#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "forms/GridView.h"
#include "forms/Panel3D.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace krm::reset {
namespace {

// Places in the bottom panel, in twips.
constexpr double BoxWidth = 705;
// Both number boxes and both labels on the boxes' line share this height, so the status line lines
// up with them.
constexpr double BoxHeight = 420;
constexpr double RangeEndLeft = 2760;

// Index of column 選 in the grid; the delegate and the cell colours below both key on it, so moving
// that column means changing this one number.
constexpr int FlagColumn = 3;
const QColor FlagOffColour(0x80, 0x80, 0x80); // &H808080
const QColor FlagOnColour(0x00, 0xFF, 0xFF); // &HFFFF00 in blue-green-red order

// Shown as the tooltip of both labels beside the mark, since the check box itself carries no text.
const QString MarkHint = QStringLiteral("ここにチェックを入れると確認無しに連続ごわさんします");

// Column 選 keeps its colours in highlighted rows: they are what the user marks projects by.
class FlagColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the selected state is removed; focus and other states stay, so a highlighted row
        // still shows its 0 or 1 in the flag colours.
        option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

ResetWindow::ResetWindow(Services services, QWidget* parent)
    : FamilyWindow({ QStringLiteral("BACKUP2"), QStringLiteral("データごわさん"),
                       QStringLiteral("工事別・データごわさん"), 16110, 8010 },
        std::move(services), parent)
{
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("dbgKoj"));

    using Control = PanelControl;
    addPanelControls({
        Control::label("Label1",
            QStringLiteral("工事名を選択して、F1キーを押して下さい。　[PageUp・PageDown・↑↓] =  選択"), { 240, 60 },
            14.25),
        Control::label("Label2",
            QStringLiteral(
                "　複数現場の選択が可能です　下矢印を押してＥｎｔｅｒを押して下さい (マウスの場合は左クリック）"
                "　０が１に変わります　"),
            { 240, 390 }, 9.75, DarkBlue),
        Control::label("Label3", QStringLiteral("（データはＣドライブのバックアップホルダに一時保管されます）"),
            { 240, 630 }, 9.75, Red),
        Control::label("Label4", QStringLiteral("工事ＮＯ＝"), { 240, BoxTop, 0, BoxHeight }, 12, DarkBlue),
        Control::numberBox("txtKojNo", NumberBox::Input::DigitsOnly, { NumberBoxLeft, BoxTop, BoxWidth, BoxHeight }),
        Control::numberBox(
            "txtStaKojNo", NumberBox::Input::DigitsOnly, { NumberBoxLeft, RangeStartTop, BoxWidth, BoxHeight }),
        Control::label("KojStaEndlbl", QStringLiteral("～"), { 2500, 1000 }, 12),
        Control::numberBox(
            "txtEndKojNo", NumberBox::Input::StrictDigits, { RangeEndLeft, BoxTop, BoxWidth, BoxHeight }),
        Control::button("cmdBackUp", QStringLiteral("実行(F1)"), { RunButtonLeft, ButtonTop, 2000, 510 }),
        Control::button("cmdDelAll", QStringLiteral("連続削除(F3)"), { 8160, ButtonTop, 2055, 495 }),
        Control::button("cmdExit", QStringLiteral("終了（ESC）"), { 13020, ButtonTop, 2000, 510 }),
        // The status line, in the middle of the boxes' line.
        Control::label("MSGTXT", QString(), { 3600, BoxTop, 0, BoxHeight }, 12, DarkBlue),
    });
    // These lookups go by the object names given to addPanelControls just above, so a name changed
    // in one place must change in the other.
    m_notice = panelControl<QLabel>("Label3");
    m_numberBox = panelControl<NumberBox>("txtKojNo");
    m_rangeStartBox = panelControl<NumberBox>("txtStaKojNo");
    m_rangeDash = panelControl<QLabel>("KojStaEndlbl");
    m_rangeEndBox = panelControl<NumberBox>("txtEndKojNo");
    m_runButton = panelControl<QPushButton>("cmdBackUp");
    m_rangeButton = panelControl<QPushButton>("cmdDelAll");
    m_exitButton = panelControl<QPushButton>("cmdExit");
    m_status = panelControl<QLabel>("MSGTXT");
    // The range start box, its dash and the range end box start hidden; range mode (F3 or 連続削除) is
    // what brings them in.
    m_rangeStartBox->hide();
    m_rangeDash->hide();
    m_rangeEndBox->hide();

    Panel3D* panel = bottomPanel();
    // The mark and both labels are children of this frame, so hideNoConfirmationFrame hides all of
    // them at once and the mark cannot be unticked.
    m_markFrame = new QGroupBox(QStringLiteral(" 確認 "), panel);
    m_markFrame->setObjectName(QStringLiteral("chkFr"));
    m_markFrame->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
    m_mark = new QCheckBox(m_markFrame);
    m_mark->setObjectName(QStringLiteral("Goasan_Check"));
    m_markResetLabel = makeLabel(m_markFrame, QStringLiteral("ごわさん"), 12, DarkBlue);
    m_markResetLabel->setObjectName(QStringLiteral("Label6"));
    m_markUnattendedLabel = makeLabel(m_markFrame, QStringLiteral("連続自動"), 12, DarkBlue);
    m_markUnattendedLabel->setObjectName(QStringLiteral("Label5"));
    m_markResetLabel->setToolTip(MarkHint);
    m_markUnattendedLabel->setToolTip(MarkHint);

    m_progress = new QProgressBar(panel);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->hide();

    m_picker = new ProjectPicker(m_grid, m_numberBox, PickerOptions::reset(), this);
    m_grid->setItemDelegateForColumn(FlagColumn, new FlagColumnDelegate(m_grid));
    // Only column 3 is coloured: a cell reading "0" is grey and one reading "1" is blue-green. Any
    // other text, or any other column, gets a default QColor, that is no colour of its own.
    m_picker->model().cellColour = [](int column, const QString& text) {
        if (column != FlagColumn)
            return QColor();
        if (text == QLatin1String("0"))
            return FlagOffColour;
        if (text == QLatin1String("1"))
            return FlagOnColour;
        return QColor();
    };

    m_numberBox->keyDown = [this](QKeyEvent* event) { return onNumberBoxKey(event); };
    m_rangeStartBox->keyDown = [this](QKeyEvent* event) { return onRangeStartKey(event); };
    m_rangeEndBox->keyDown = [this](QKeyEvent* event) { return onRangeEndKey(event); };
    // Each range box reports when it gains focus, separately from its key handling.
    connect(m_rangeStartBox, &NumberBox::focusGained, this, &ResetWindow::rangeStartFocused);
    connect(m_rangeEndBox, &NumberBox::focusGained, this, &ResetWindow::rangeEndFocused);
    connect(m_picker, &ProjectPicker::gridClicked, this, &ResetWindow::toggleFlagOf);
    connect(m_mark, &QCheckBox::toggled, this, &ResetWindow::onMarkChanged);
    connect(m_runButton, &QPushButton::clicked, this, &ResetWindow::runReset);
    connect(m_rangeButton, &QPushButton::clicked, this, &ResetWindow::enterRangeMode);
    connect(m_exitButton, &QPushButton::clicked, this, &ResetWindow::endProgram);

    // Tab goes number box, 実行, 連続削除, 終了, mark, then the range end box before the range start box.
    setTabOrder(m_numberBox, m_runButton);
    setTabOrder(m_runButton, m_rangeButton);
    setTabOrder(m_rangeButton, m_exitButton);
    setTabOrder(m_exitButton, m_mark);
    setTabOrder(m_mark, m_rangeEndBox);
    setTabOrder(m_rangeEndBox, m_rangeStartBox);
    // Placing everything here lets the window show correctly before its first resize; resizeEvent
    // repeats the layout after each one.
    layOut();
}

ResetWindow::~ResetWindow() = default;

bool ResetWindow::startUp()
{
    // Passes the family state and the reset state this window owns; the start-up fills both before
    // the grid is loaded from them.
    const ResetStart start = startResetProgram(m_state, m_reset, m_services, *this);
    if (start == ResetStart::End)
        return false;
    // Setup_ProjectGrid; the grid stands on its first row.
    if (!loadProjectGrid(*m_picker))
        return false;
    if (start == ResetStart::Unattended) {
        // The window never waits for input of its own: the run starts once the window is up.
        QTimer::singleShot(0, this, &ResetWindow::runReset);
        return true;
    }
    // The interactive start puts the project number the start-up found as current into the box and
    // gives the box the focus.
    m_numberBox->setText(QString::number(m_state.currentProjectNo));
    m_numberBox->setFocus(Qt::OtherFocusReason);
    return true;
}

void ResetWindow::runReset()
{
    bool endsProgram = false;
    // endsProgram is captured by reference and read only after runGuarded returns. endProgram is
    // therefore called outside the guarded run.
    runGuarded([&](EventPump& pump) {
        // A new ResetRun per click or start, so nothing of one run's state carries into the next.
        ResetRun run(m_state, m_reset, m_services, pump, *this);
        endsProgram = run.run().endsProgram;
    });
    if (endsProgram)
        endProgram();
}

void ResetWindow::untickNoConfirmationMark()
{
    m_mark->setChecked(false);
}

void ResetWindow::setRunControlsEnabled(bool enabled)
{
    m_runButton->setEnabled(enabled);
    m_exitButton->setEnabled(enabled);
    m_numberBox->setEnabled(enabled);
}

void ResetWindow::showProjectRow(qint64 number)
{
    (void)m_picker->locateProject(number); // a row the grid does not show is still reset
    // repaint draws the new current row at once rather than at the next pass of the event loop.
    m_grid->repaint();
}

void ResetWindow::focusNumberBox()
{
    m_numberBox->setFocus(Qt::OtherFocusReason);
}

void ResetWindow::endInteractiveRun()
{
    (void)loadProjectGrid(*m_picker); // a registry that cannot be read was reported
    // The grid is read again before the normal state returns, then the focus moves to 終了.
    returnToNormalState();
    m_exitButton->setFocus(Qt::OtherFocusReason);
}

bool ResetWindow::onWindowKey(int key)
{
    // Only F3 is taken, entering range mode and returning true; every other key returns false.
    if (key != Qt::Key_F3)
        return false;
    enterRangeMode();
    return true;
}

void ResetWindow::tickNoConfirmationMark()
{
    m_mark->setChecked(true);
}

void ResetWindow::hideNoConfirmationFrame()
{
    m_markFrame->hide();
}

bool ResetWindow::isNoConfirmationMarked() const
{
    return m_mark->isChecked();
}

void ResetWindow::onMarkChanged(bool ticked)
{
    // The start-up ticks the mark for a "jyuryo" hand-over without the warning.
    if (m_reset.side == QString::fromUtf16(UnattendedSide) || !ticked)
        return;
    const MsgAnswer answer
        = m_boxes.ask(QStringLiteral(" ここにチェックを入れると　\r！！　途中の削除確認を一切せず　！！\r\r"
                                     "選が　1 に成っている現場を、全て「ごわさん」します\r\r"
                                     "本当に　よろしいですか？"),
            MsgButtons::YesNo, MsgIcon::Information, QString(), 1);
    // Any answer but Yes unticks the mark. That untick re-enters this handler with ticked false,
    // which returns at once, so the question is not asked twice.
    if (answer != MsgAnswer::Yes)
        m_mark->setChecked(false);
}

void ResetWindow::showStatus(const QString& text)
{
    m_status->setText(text);
    // adjustSize fits the label to the new text, and the repaint shows it before the caller goes
    // on.
    m_status->adjustSize();
    m_status->show();
    m_status->repaint();
}

void ResetWindow::hideStatus()
{
    m_status->hide();
}

void ResetWindow::setNoticeVisible(bool visible)
{
    m_notice->setVisible(visible);
    m_notice->repaint();
}

void ResetWindow::setProgressVisible(bool visible)
{
    m_progress->setVisible(visible);
    m_progress->repaint();
}

void ResetWindow::setProgressRange(int minimum, int maximum)
{
    m_progress->setRange(minimum, maximum);
}

void ResetWindow::setProgressValue(int value)
{
    m_progress->setValue(value);
    m_progress->repaint();
}

int ResetWindow::progressValue() const
{
    return m_progress->value();
}

int ResetWindow::progressMaximum() const
{
    return m_progress->maximum();
}

void ResetWindow::setBusyPointer(bool busy)
{
    // QApplication stacks override cursors, so each busy true needs one matching false to bring
    // the normal pointer back.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ResetWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ResetWindow::layOut()
{
    // layOutPanels gives the space between the top and bottom panels; the grid fills it across the
    // whole width.
    const QRect middle = layOutPanels();
    m_grid->setGeometry(0, middle.top(), width(), middle.height());

    // Twips positions: the mark and its labels are relative to the frame, and the frame and
    // progress bar to the bottom panel, their parents.
    m_markFrame->setGeometry(twipsRect(12000, 30, 3240, 780));
    m_mark->setGeometry(twipsRect(240, 330, 300, 300));
    m_markResetLabel->move(twipsToPixels(600), twipsToPixels(360));
    m_markUnattendedLabel->move(twipsToPixels(1860), twipsToPixels(360));
    m_progress->setGeometry(twipsRect(6400, 640, 5400, 170));
}

} // namespace krm::reset
