/*
 * Builds the weld tally window, starts it up, shows the tally and handles its commands, edit mode,
 * keys, closing and layout. The constructor creates every child widget, but the grid, the command
 * buttons, the scroll buttons and the edit label stay hidden until startUp() has run the shared
 * start-up and showTally() has filled them from m_session. m_session holds the tally data, and
 * m_display holds the columns the chosen option shows; the model, the grid and applyOption all
 * read these two. m_editMode and m_onlyExit decide which keys and buttons still work. layOut()
 * places every widget in design units and runs again whenever a size or a text changes.
 */
#include "weldtally/TallyWindow.h"

#include "weldtally/TallyGridView.h"
#include "weldtally/TallyTableModel.h"
#include "weldtally/TallyTextBox.h"

#include "db/DbError.h"
#include "forms/CommandButton.h"
#include "forms/KeyPreview.h"
#include "forms/UiMetrics.h"
#include "forms/WaitDialog.h"
#include "forms/WindowParts.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace krm::weldtally {
namespace {

// Window width in design units. twipsToPixels converts it for resize(), and layOut() uses the live
// width instead.
constexpr double DesignWidth = 15360;
// The top of the grid in design units. The guide and the button row are stacked below it in
// layOut().
constexpr double GridTop = 2400;
constexpr double ButtonWidth = 1800;
// Used for the button row and for the window's minimum height.
constexpr double ButtonHeight = 495;

const QString Asterisks = QStringLiteral("＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊");

QString guideText()
{
    return QStringLiteral("[F1]=値を変更します　[F2]=元の値に戻します　[F3]=保存してあるデータを読み込みます\n\n"
                          "[F4]=値を保存します　[F5]=保存したデータの名前変更・削除をします　[F9]=データを印刷します");
}

// Date boxes get a 12-point centred font and memo boxes an 11.25-point left-aligned font. Only the
// memo boxes take input from the input method.
TallyTextBox* makeBox(QWidget* parent, const QString& name, int maxLength, bool dateBox)
{
    auto* box = new TallyTextBox(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setFont(windowsFont(QStringLiteral("ＭＳ ゴシック"), dateBox ? 12 : 11.25, true));
    box->setAlignment(dateBox ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // The date boxes take plain characters; the memo boxes take Japanese input.
    box->setAttribute(Qt::WA_InputMethodEnabled, !dateBox);
    return box;
}

} // namespace

// Child widgets are created here in a hidden or empty state, and showTally() reveals them. Any
// dialog hook left empty is filled with the window's own show* method, so the buttons, the F-keys
// and closeEvent all go through m_dialogs.
TallyWindow::TallyWindow(Services services, TallyDialogs dialogs, QWidget* parent)
    : QWidget(parent)
    , m_boxes(services.boxes)
    , m_store(services.settings)
    , m_clock(services.clock)
    , m_printers(services.printers)
    , m_dialogs(std::move(dialogs))
{
    setObjectName(QStringLiteral("VELMO"));
    setWindowTitle(QStringLiteral("階・部位別圧接集計"));
    const QFont buttonFont = windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 11.25, true);

    m_topShape = new QFrame(this);
    m_topShape->setObjectName(QStringLiteral("Shape1"));
    m_topShape->setFrameShape(QFrame::HLine);
    m_topShape->setLineWidth(3);
    m_projectLabel = makeLabel(this, Asterisks, 14.25, DarkBlue, true, QStringLiteral("ＭＳ ゴシック"));
    m_projectLabel->setObjectName(QStringLiteral("lblKojiName"));
    m_customerLabel = makeLabel(this, Asterisks, 12, DarkBlue, true, QStringLiteral("ＭＳ ゴシック"));
    m_customerLabel->setObjectName(QStringLiteral("lblKyakuName"));
    m_createDateLabel = makeLabel(this, QString(), 9, Qt::black, false);
    m_createDateLabel->setObjectName(QStringLiteral("CreateDateLabel"));
    m_createTimeLabel = makeLabel(this, QString(), 9, Qt::black, false);
    m_createTimeLabel->setObjectName(QStringLiteral("CreateTimeLabel"));

    m_dateCaption = makeLabel(this, QStringLiteral("印刷日付"), 9.75);
    m_dateCaption->setObjectName(QStringLiteral("Label5"));
    m_year = makeBox(this, QStringLiteral("txtYear"), 4, true);
    m_month = makeBox(this, QStringLiteral("txtMonth"), 2, true);
    m_day = makeBox(this, QStringLiteral("txtDay"), 2, true);
    m_memo1 = makeBox(this, QStringLiteral("txtMemo1"), 30, false);
    m_memo2 = makeBox(this, QStringLiteral("txtMemo2"), 30, false);
    m_year->setNextBox(m_month);
    m_month->setNextBox(m_day);
    m_day->setNextBox(m_memo1);
    m_memo1->setNextBox(m_memo2);
    m_yearLabel = makeLabel(this, QStringLiteral("年"), 12);
    m_yearLabel->setObjectName(QStringLiteral("lblYear"));
    m_monthLabel = makeLabel(this, QStringLiteral("月"), 12);
    m_monthLabel->setObjectName(QStringLiteral("lblMonth"));
    m_dayLabel = makeLabel(this, QStringLiteral("日"), 12);
    m_dayLabel->setObjectName(QStringLiteral("lblDay"));
    m_memo1Label = makeLabel(this, QStringLiteral("メ モ 1"), 12);
    m_memo1Label->setObjectName(QStringLiteral("lblMemo1"));
    m_memo2Label = makeLabel(this, QStringLiteral("メ モ 2"), 12);
    m_memo2Label->setObjectName(QStringLiteral("lblMemo2"));

    m_options = new QGroupBox(QStringLiteral("表示形式"), this);
    m_options->setObjectName(QStringLiteral("Frame1"));
    m_options->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    // Each radio button's id equals its index (0, 1, 2). idClicked passes that id to applyOption,
    // and selectedOption() reads it back.
    m_optionGroup = new QButtonGroup(this);
    const QString optionCaptions[]
        = { QStringLiteral("データのある太さ"), QStringLiteral("同じ太さのみ"), QStringLiteral("異なる太さも表示") };
    // Left edges of the three radio buttons inside the group box, in design units.
    const double optionLefts[] = { 90, 1860, 3300 };
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(optionCaptions[i], m_options);
        option->setObjectName(QStringLiteral("Opt%1").arg(i));
        option->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
        option->setGeometry(twipsRect(optionLefts[i], 195, 1800, 270));
        m_optionGroup->addButton(option, i);
    }
    connect(m_optionGroup, &QButtonGroup::idClicked, this, &TallyWindow::applyOption);

    m_gridCaption = makeLabel(this, QString(), 12, DarkBlue, true, QStringLiteral("ＭＳ ゴシック"));
    m_gridCaption->setObjectName(QStringLiteral("VelmoName"));
    m_scrollUp = makeButton(QStringLiteral("ScrollUp"), QStringLiteral("↑"), QString());
    m_scrollDown = makeButton(QStringLiteral("ScrollDown"), QStringLiteral("↓"), QString());
    m_scrollHorizontal = makeButton(QStringLiteral("ScrollHorizontal"), QStringLiteral("→"), QString());
    for (QPushButton* button : { m_scrollUp, m_scrollDown, m_scrollHorizontal })
        button->hide();
    // The up and down buttons scroll the grid by 19 rows in either direction.
    connect(m_scrollDown, &QPushButton::clicked, this, [this] { m_grid->scrollRows(19); });
    connect(m_scrollUp, &QPushButton::clicked, this, [this] { m_grid->scrollRows(-19); });
    connect(m_scrollHorizontal, &QPushButton::clicked, this, &TallyWindow::pageColumns);

    // The model reads m_session, and the grid is built on that model, so the model has to exist
    // first.
    m_model = new TallyTableModel(m_session, this);
    m_grid = new TallyGridView(m_model, this);
    m_grid->hide();

    m_guide = makeLabel(this, QString(), 10.5, DarkBlue);
    m_guide->setObjectName(QStringLiteral("GuideLabel"));
    m_editLabel = makeLabel(this, QStringLiteral("上乗せ処理中"), 14.25, Red);
    m_editLabel->setObjectName(QStringLiteral("ArratLabel"));
    m_editLabel->hide();

    m_correct
        = makeButton(QStringLiteral("cmdCorect"), QStringLiteral("値修正（Ｆ１）"), QStringLiteral("値を修正します"));
    m_recalc
        = makeButton(QStringLiteral("cmdRecalc"), QStringLiteral("値戻し（Ｆ２）"), QStringLiteral("元の値に戻します"));
    m_load = makeButton(
        QStringLiteral("cmdLoad"), QStringLiteral("読込（Ｆ３）"), QStringLiteral("保存データを読み込みます"));
    m_save
        = makeButton(QStringLiteral("cmdSave"), QStringLiteral("保存（Ｆ４）"), QStringLiteral("データを保存します"));
    m_manage = makeButton(QStringLiteral("cmdMent"), QStringLiteral("管理（Ｆ５）"),
        QStringLiteral("保存データの削除、名前変更を行います"));
    m_print = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("印刷（Ｆ９）"), QStringLiteral("印刷します"));
    m_exit = makeButton(QStringLiteral("cmdEsc"), QStringLiteral("終了（ESC）"), QStringLiteral("終了します"));
    m_correctEnd = makeButton(QStringLiteral("cmdColectEnd"), QStringLiteral("修正終了"), QString());
    m_correctEnd->hide();
    for (QPushButton* button : { m_correct, m_recalc, m_load, m_save, m_manage, m_print, m_exit, m_correctEnd })
        button->setFont(buttonFont);
    // Until the first tally stands, no command runs.
    setNormalButtonsVisible(false);

    connect(m_correct, &QPushButton::clicked, this, &TallyWindow::enterEditMode);
    connect(m_correctEnd, &QPushButton::clicked, this, &TallyWindow::leaveEditMode);
    connect(m_recalc, &QPushButton::clicked, this, &TallyWindow::recount);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Filled in before the click lambdas below are connected. Those lambdas read m_dialogs at
    // click time, so an empty hook is never called.
    if (!m_dialogs.openLoad)
        m_dialogs.openLoad = [this] { showLoadDialog(); };
    if (!m_dialogs.openSave)
        m_dialogs.openSave = [this] { showSaveDialog(); };
    if (!m_dialogs.openManager)
        m_dialogs.openManager = [this] { showManagerDialog(); };
    if (!m_dialogs.openPrint)
        m_dialogs.openPrint = [this] { showPrintDialog(); };
    connect(m_load, &QPushButton::clicked, this, [this] { m_dialogs.openLoad(); });
    connect(m_save, &QPushButton::clicked, this, [this] { m_dialogs.openSave(); });
    connect(m_manage, &QPushButton::clicked, this, [this] { m_dialogs.openManager(); });
    connect(m_print, &QPushButton::clicked, this, [this] { m_dialogs.openPrint(); });

    // onKey decides whether a key is consumed. The modifiers are ignored, so Shift+F1 acts like
    // F1.
    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return onKey(key); });

    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_day);
    setTabOrder(m_day, m_memo1);
    setTabOrder(m_memo1, m_memo2);
    // The design size is 15360 × 10440 units. layOut() then places the children for the converted
    // size.
    resize(twipsToPixels(DesignWidth), twipsToPixels(10440));
    layOut();
}

TallyWindow::~TallyWindow() = default;

// Returns false when the start-up reports anything other than Ready. In that case no tally is
// shown and m_printing stays empty. Printing is set up only after the start-up, because the
// printer name comes from the settings it reads. offerOnlyExit() must come after showTally(),
// because showTally() makes the normal buttons visible again.
bool TallyWindow::startUp()
{
    centerForm(this);
    if (runTallyStartUp(m_session, m_boxes, m_store, m_clock, *this) != StartUpEnd::Ready)
        return false;
    m_printing.emplace(m_printers, m_session.settings.tallyPrinterName, m_boxes);
    showTally();
    if (!m_session.partNamesRegistered)
        offerOnlyExit();
    return true;
}

// The start-up calls this through TallyStartUpView. showNow() displays the dialog before the
// calculation runs.
void TallyWindow::showWait()
{
    m_wait = new WaitDialog(this);
    m_wait->setObjectName(QStringLiteral("WaitFrm"));
    m_wait->setWindowTitle(QStringLiteral("計算中"));
    m_wait->setFirstLine(QStringLiteral("計算中です　しばらくお待ち下さい"));
    m_wait->setSecondLine(QString());
    m_wait->showNow();
}

// The pointer is cleared, so a second call does nothing. deleteLater() frees the dialog once
// control is back in the event loop.
void TallyWindow::closeWait()
{
    if (m_wait) {
        m_wait->close();
        m_wait->deleteLater();
        m_wait = nullptr;
    }
}

void TallyWindow::showTally()
{
    // When no project is found, the two labels keep their asterisk text.
    if (m_session.project.found) {
        m_projectLabel->setText(m_session.project.projectName);
        m_customerLabel->setText(m_session.project.customerName);
        m_projectLabel->adjustSize();
        m_customerLabel->adjustSize();
    }
    m_model->reload();
    m_grid->setDataRows(m_session.grid.dataRowCount(), true);
    // setChecked() does not emit idClicked, so option 0 is applied explicitly after it is
    // selected.
    selectOption(0);
    applyOption(0);
    m_gridCaption->setText(QStringLiteral("圧接"));
    m_gridCaption->adjustSize();
    // The row scroll buttons appear only above 17 data rows. With 18 rows they show; with 17 they
    // stay hidden.
    const bool manyRows = m_session.grid.dataRowCount() > 17;
    m_scrollUp->setVisible(manyRows);
    m_scrollDown->setVisible(manyRows);
    setNormalButtonsVisible(true);
    m_grid->show();
    m_createDateLabel->setText(m_session.started.date);
    m_createTimeLabel->setText(m_session.started.time);
    m_createDateLabel->adjustSize();
    m_createTimeLabel->adjustSize();
    fillDateBoxes();
    m_guide->setText(guideText());
    m_guide->adjustSize();
    // Runs last because the guide's new text changes its height, and the button row is placed
    // below the guide.
    layOut();
}

// Without a registered part name the tally cannot be worked with: only the labels and the exit stay.
void TallyWindow::offerOnlyExit()
{
    // Set first so that applyOption keeps the page button hidden and onKey no longer clicks any
    // command.
    m_onlyExit = true;
    setNormalButtonsVisible(false);
    m_exit->show();
    for (QWidget* widget : std::initializer_list<QWidget*> { m_grid, m_options, m_memo1, m_memo2, m_memo1Label,
             m_memo2Label, m_year, m_month, m_day, m_yearLabel, m_monthLabel, m_dayLabel, m_dateCaption, m_guide,
             m_scrollUp, m_scrollDown, m_scrollHorizontal })
        widget->hide();
}

void TallyWindow::setNormalButtonsVisible(bool visible)
{
    // m_correctEnd is not in this list. Its visibility belongs to enterEditMode and leaveEditMode
    // only.
    for (QPushButton* button : { m_correct, m_recalc, m_load, m_save, m_manage, m_print, m_exit })
        button->setVisible(visible);
}

void TallyWindow::applyOption(int option)
{
    // Only when m_display.apply accepts the option are the grid's columns replaced and scrolled
    // back to the first row. The page button's caption also follows the new display. Whatever
    // apply returns, the panes are repainted.
    if (m_display.apply(option, m_session.grid)) {
        m_grid->applyDisplay(m_display);
        m_grid->scrollToFirstRow();
        m_scrollHorizontal->setVisible(m_display.pageButtonVisible() && !m_onlyExit);
        m_scrollHorizontal->setText(m_display.pageCaption());
    }
    refreshGrid();
}

int TallyWindow::selectedOption() const
{
    // Returns -1 when no button is checked.
    return m_optionGroup->checkedId();
}

void TallyWindow::selectOption(int option)
{
    // An id with no button, such as 3, leaves the selection unchanged.
    if (QAbstractButton* button = m_optionGroup->button(option))
        button->setChecked(true);
}

void TallyWindow::pageColumns()
{
    // Only the columns move: the rows stay where they are.
    m_display.page(pixelsToTwips(m_grid->width()));
    m_grid->applyDisplay(m_display);
    m_scrollHorizontal->setText(m_display.pageCaption());
}

void TallyWindow::refreshGrid()
{
    // Repaints the viewport of each of the three panes without reloading the model.
    for (int i = 0; i < 3; ++i)
        m_grid->pane(i)->viewport()->update();
}

void TallyWindow::enterEditMode()
{
    m_guide->hide();
    // Turning the key preview off lets typed keys reach the clicked cell. onKey also refuses keys
    // while m_editMode is set.
    m_keys->setEnabled(false);
    m_boxes.ask(QStringLiteral("修正したい箇所をマウスでクリックし、数字を入力してください\r"
                               "上乗せ作業を中断する場合は、終了ボタンを押して下さい"),
        MsgButtons::Ok, MsgIcon::Information, QStringLiteral("上乗せ処理"));
    m_editMode = true;
    m_correctEnd->show();
    m_editLabel->show();
    // The normal buttons hide and 修正終了 takes the first button's place. Because 終了 is hidden too,
    // 修正終了 is the only way back.
    setNormalButtonsVisible(false);
    m_grid->setEditing(true);
}

void TallyWindow::leaveEditMode()
{
    // Undoes enterEditMode in roughly reverse order. The key preview comes back last, after
    // m_editMode is cleared.
    m_editLabel->hide();
    m_grid->setEditing(false);
    setNormalButtonsVisible(true);
    m_correctEnd->hide();
    m_guide->show();
    m_editMode = false;
    m_keys->setEnabled(true);
}

void TallyWindow::recount()
{
    // The option is read before recounting and applied again afterwards. Both memos are cleared.
    const int option = selectedOption();
    m_memo1->clear();
    m_memo2->clear();
    // A database error is only reported. The model, the grid and the date boxes are still
    // refreshed from whatever m_session then holds.
    try {
        m_session.recount();
    } catch (const db::DbError& error) {
        m_boxes.inform(error.numberedTextNaming());
    }
    m_model->reload();
    m_grid->setDataRows(m_session.grid.dataRowCount(), true);
    fillDateBoxes();
    m_grid->setEditing(false);
    m_gridCaption->setText(QStringLiteral("圧接"));
    // applyOption rebuilds the display, and selectOption restores the checked button. Neither of
    // them emits idClicked.
    applyOption(option);
    selectOption(option);
}

void TallyWindow::showLoadedTally(const MemoLines& memos)
{
    m_model->reload();
    m_grid->setDataRows(m_session.grid.dataRowCount(), false);
    // When option 0 is checked, option 0 is applied again. Any other choice ends on option 1 after
    // option 0: with option 2 checked, option 0 is applied, then option 1, and button 1 becomes
    // checked.
    if (selectedOption() == 0) {
        applyOption(0);
    } else {
        applyOption(0);
        applyOption(1);
        selectOption(1);
    }
    m_grid->setEditing(false);
    m_gridCaption->setText(QStringLiteral("圧接"));
    fillDateBoxes();
    m_memo1->setText(memos.memo1);
    m_memo2->setText(memos.memo2);
    // Loaded memos replace the typed ones. layOut() runs because the grid's row count may have
    // changed.
    layOut();
}

void TallyWindow::fillDateBoxes()
{
    // Today's date from the injected clock, with month and day shown without leading zeros.
    const DateBoxTexts today = DateBoxTexts::of(m_clock.now().date());
    m_year->setText(today.year);
    m_month->setText(today.month);
    m_day->setText(today.day);
}

bool TallyWindow::onKey(int key)
{
    // Returning false passes the key on to the focused widget.
    if (m_editMode)
        return false;
    QPushButton* target = nullptr;
    switch (key) {
    case Qt::Key_F1:
        target = m_correct;
        break;
    case Qt::Key_F2:
        target = m_recalc;
        break;
    case Qt::Key_F3:
        target = m_load;
        break;
    case Qt::Key_F4:
    // F6 acts exactly like F4.
    case Qt::Key_F6:
        target = m_save;
        break;
    case Qt::Key_F5:
        target = m_manage;
        break;
    case Qt::Key_F9:
        target = m_print;
        break;
    // Esc is always consumed, but it closes the window only while the exit button is shown. Before
    // the tally is shown, the exit button is hidden, so Esc does nothing.
    case Qt::Key_Escape:
        if (!m_exit->isHidden())
            close();
        return true;
    default:
        return false;
    }
    // In the only-exit state, F-keys are swallowed without running any command.
    if (!m_onlyExit)
        target->click();
    return true;
}

void TallyWindow::closeEvent(QCloseEvent* event)
{
    // Offers to save only hand changes, and saves only on Yes. The save runs before closeAtExit.
    if (m_session.valuesChanged
        && m_boxes.ask(QStringLiteral("修正した値を保存しますか？"), MsgButtons::YesNo, MsgIcon::None,
               QStringLiteral("値変更の保存"))
            == MsgAnswer::Yes)
        m_dialogs.openSave();
    // A database error during cleanup is reported, but the close is still accepted and ended() is
    // still emitted.
    try {
        m_session.closeAtExit();
    } catch (const db::DbError& error) {
        m_boxes.inform(error.numberedTextNaming());
    }
    event->accept();
    emit ended();
}

void TallyWindow::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first, then the children are placed again for the new size.
    QWidget::resizeEvent(event);
    layOut();
}

QPushButton* TallyWindow::makeButton(const QString& objectName, const QString& caption, const QString& toolTip)
{
    auto* button = new CommandButton(caption, this);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    return button;
}

// Places every widget at fixed design coordinates. Only the grid's width, the guide's height and
// the exit button's right edge follow the window.
void TallyWindow::layOut()
{
    const int width = this->width();
    m_topShape->setGeometry(0, twipsToPixels(780), width, twipsToPixels(60));
    m_projectLabel->move(twipsToPixels(240), twipsToPixels(120));
    m_customerLabel->move(twipsToPixels(240), twipsToPixels(480));
    m_createDateLabel->move(twipsToPixels(12720), twipsToPixels(120));
    m_createTimeLabel->move(twipsToPixels(13920), twipsToPixels(120));
    m_dateCaption->move(twipsToPixels(9255), twipsToPixels(600));
    m_year->setGeometry(twipsRect(9255, 900, 780, 360));
    m_month->setGeometry(twipsRect(10515, 900, 420, 360));
    m_day->setGeometry(twipsRect(11325, 900, 420, 360));
    m_yearLabel->move(twipsToPixels(10155), twipsToPixels(960));
    m_monthLabel->move(twipsToPixels(11010), twipsToPixels(960));
    m_dayLabel->move(twipsToPixels(11820), twipsToPixels(960));
    m_memo1Label->move(twipsToPixels(120), twipsToPixels(953));
    m_memo2Label->move(twipsToPixels(120), twipsToPixels(1358));
    m_memo1->setGeometry(twipsRect(1200, 900, 7740, 360));
    m_memo2->setGeometry(twipsRect(1200, 1305, 7740, 360));
    m_options->setGeometry(twipsRect(240, 1815, 5175, 495));
    m_gridCaption->move(twipsToPixels(5640), twipsToPixels(1950));
    m_scrollUp->setGeometry(twipsRect(9240, 1920, 495, 375));
    m_scrollDown->setGeometry(twipsRect(9900, 1920, 495, 375));
    m_scrollHorizontal->setGeometry(twipsRect(10560, 1920, 495, 375));

    // The grid spans the window; the guide and the buttons stand below its largest height.
    const int gridTop = twipsToPixels(GridTop);
    // The grid keeps the height it set for itself and only takes the window's width.
    m_grid->setGeometry(0, gridTop, width, m_grid->height());
    // The guide is placed by the grid's tallest height, not its current one, so it sits 120 units
    // below the grid's largest extent.
    const int guideTop = gridTop + m_grid->tallestHeight() + twipsToPixels(120);
    m_guide->move(twipsToPixels(240), guideTop);
    const int buttonTop = guideTop + m_guide->sizeHint().height() + twipsToPixels(240);
    QPushButton* row[] = { m_correct, m_recalc, m_load, m_save, m_manage, m_print };
    // Buttons are spaced 1980 units apart: 1800 of width plus a 180 gap. The sixth button starts
    // at 240 + 5 × 1980 = 10140.
    for (int i = 0; i < 6; ++i)
        row[i]->setGeometry(
            twipsToPixels(240 + i * 1980), buttonTop, twipsToPixels(ButtonWidth), twipsToPixels(ButtonHeight));
    // Right-aligned with a 240-unit margin. At the design width of 15360, its left edge is 15360 −
    // 2040 = 13320.
    m_exit->setGeometry(
        width - twipsToPixels(240 + ButtonWidth), buttonTop, twipsToPixels(ButtonWidth), twipsToPixels(ButtonHeight));
    m_correctEnd->setGeometry(twipsToPixels(240), buttonTop, twipsToPixels(ButtonWidth), twipsToPixels(ButtonHeight));
    // Centred vertically on the button row, using the label's current pixel height.
    m_editLabel->move(twipsToPixels(2400), buttonTop + (twipsToPixels(ButtonHeight) - m_editLabel->height()) / 2);
    // Keeps the button row and a 240-unit margin below it inside the window.
    setMinimumHeight(buttonTop + twipsToPixels(ButtonHeight + 240));
}

} // namespace krm::weldtally
