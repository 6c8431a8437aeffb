/*
 * Builds the customer selection window and routes its input to the customer picker and the print
 * runs. A key preview on the whole window handles F1, F2 and Esc, while each number box's key
 * handler passes Enter and the navigation keys to m_picker and then mirrors the picker's current
 * row in the grid. An application-wide focus watch picks the guidance text. startUp must run
 * before any print run, because it creates m_printing, which printLabels, printList and the
 * honorific box use. Every run sits between beginRun and endRun, and m_running blocks a second
 * run, the keys and closing until it ends.
 */
#include "customerprint/CustomerSelectionWindow.h"

#include "customerprint/LabelInfoWindow.h"
#include "customerprint/LabelSheetDrawing.h"
#include "customerprint/PrintProgressDialog.h"
#include "family/NumberBox.h"
#include "family/ProjectGridModel.h"
#include "family/ProjectPicker.h"
#include "forms/CommandButton.h"
#include "forms/GridView.h"
#include "forms/KeyPreview.h"
#include "forms/Panel3D.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace krm::customerprint {
namespace {

// Font shared by the number boxes, the buttons, the captions and the honorific box.
const QString ControlFont = QStringLiteral("ＭＳ Ｐゴシック");
constexpr double ControlPoints = 12;

// Guidance texts that onFocusChanged shows for the start box, the end box, the number boxes and
// the label button; ReadyGuidance is the text before any of them has the focus.
const QString StartGuidance = QStringLiteral("開始 取引先Noを入力して下さい。　↓ または↑ キーでNoを選択できます");
const QString EndGuidance = QStringLiteral("終了 取引先Noを入力して下さい。　↓ または↑ キーでNoを選択できます");
const QString NumberGuidance
    = QStringLiteral("宛名印刷したい取引先Noを入力して下さい。　↓ または↑ キーでNoを選択できます");
const QString ButtonGuidance = QStringLiteral("準備ができたら、印刷開始(F1)をクリックするか　Enter　を押して下さい");
const QString ReadyGuidance = QStringLiteral("準備がよければ、印刷開始して下さい");

// The honorific choices; the box is editable, so any typed text is also used, and index 0 is
// selected at build time and passed on in startUp.
const QStringList Honorifics = { QStringLiteral("御中"), QStringLiteral("様"), QStringLiteral("殿"),
    QStringLiteral("宛"), QStringLiteral("行"), QStringLiteral("係"), QStringLiteral("気付") };

// The layout, in twips.
constexpr double WindowWidth = 12120;
constexpr double WindowHeight = 8280;
constexpr double RightX = 5760; // left edge of everything right of the grid
constexpr double NumberTop = 1800; // first row of the twelve number boxes
// Vertical distance between rows of number boxes: box i's top is NumberTop + (i / 2) * 450, so box
// 5 stands at 1800 + 2 * 450 = 2700 twips.
constexpr double NumberStep = 450;

// Grid columns bound to 会社コード and 会社名, 900 and 4200 twips wide; each call builds a fresh copy, and
// buildControls calls it twice, once for the model's columns and once for the look.
PickerOptions gridOptions()
{
    PickerOptions options;
    options.columns = { { QStringLiteral("NO"), QStringLiteral("会社コード"), 900 },
        { QStringLiteral("登録取引先名"), QStringLiteral("会社名"), 4200 } };
    options.headingFont = QStringLiteral("ＭＳ ゴシック");
    options.headingPoints = 12;
    options.cellFont = QStringLiteral("ＭＳ ゴシック");
    options.cellPoints = 12;
    return options;
}

// Maps the four navigation keys to picker moves; any other key gives none, and onBoxKey then
// returns false for it.
std::optional<CustomerPicker::Move> moveOf(int key)
{
    switch (key) {
    case Qt::Key_Down:
        return CustomerPicker::Move::Down;
    case Qt::Key_Up:
        return CustomerPicker::Move::Up;
    case Qt::Key_PageDown:
        return CustomerPicker::Move::PageDown;
    case Qt::Key_PageUp:
        return CustomerPicker::Move::PageUp;
    default:
        return std::nullopt;
    }
}

} // namespace

// The services' message boxes and settings are kept as references, so they must outlive the
// window; the printers are held as a member.
CustomerSelectionWindow::CustomerSelectionWindow(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_boxes(services.boxes)
    , m_settings(services.settings)
    , m_printers(services.printers)
{
    setObjectName(QStringLiteral("HALVPSentaku"));
    setWindowTitle(QStringLiteral("取引先選択"));
    setFixedSize(twipsToPixels(WindowWidth), twipsToPixels(WindowHeight));
    buildControls();
    layOut();
    // The key preview sees keys for the whole window, whichever control has the focus, and
    // onWindowKey tells it whether a key was taken.
    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return onWindowKey(key); });
    // focusChanged is application-wide, so onFocusChanged filters it down to this window's
    // controls.
    m_focusWatch
        = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

CustomerSelectionWindow::~CustomerSelectionWindow()
{
    // The controls give up the focus while the window goes.
    disconnect(m_focusWatch);
}

// digitsOnly picks the input mode; the end box is the only box made with AnyText.
NumberBox* CustomerSelectionWindow::makeNumberBox(bool digitsOnly, const QString& objectName, QWidget* parent)
{
    auto* box = new NumberBox(digitsOnly ? NumberBox::Input::DigitsOnly : NumberBox::Input::AnyText, parent);
    box->setObjectName(objectName);
    box->setFont(windowsFont(ControlFont, ControlPoints));
    // Customer numbers may run past three digits.
    box->setMaxLength(32767);
    return box;
}

QPushButton* CustomerSelectionWindow::makeButton(const QString& text, const QString& objectName)
{
    auto* button = new CommandButton(text, this);
    button->setObjectName(objectName);
    button->setFont(windowsFont(ControlFont, ControlPoints, true));
    return button;
}

// Creates every control with its object name and wires it; the grid and the buttons get their
// positions later, in layOut.
void CustomerSelectionWindow::buildControls()
{
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("dbgKyk"));
    m_model = new ProjectGridModel(this);
    m_grid->setModel(m_model);
    m_model->setColumns(gridOptions().columns);
    applyGridLook(m_grid, gridOptions());
    // Keeps the picker's row in step with the grid's current row, whether a click or
    // showCurrentRow moved it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { m_picker.setCurrentRow(current.row()); });

    auto* range = new QGroupBox(QStringLiteral(" 範囲指定で宛名印刷 "), this);
    range->setObjectName(QStringLiteral("HaniF"));
    range->setFont(windowsFont(ControlFont, ControlPoints, true));
    range->setGeometry(twipsRect(RightX, 120, 6240, 1140));
    struct Caption {
        const char* name;
        QString text;
        double left;
    };
    for (const Caption& caption :
        { Caption { "Label1", QStringLiteral("開始Ｎｏ"), 240 }, Caption { "Label3", QStringLiteral("～"), 2640 },
            Caption { "Label2", QStringLiteral("終了Ｎｏ"), 3240 } }) {
        QLabel* label = makeLabel(range, caption.text, ControlPoints, DarkBlue);
        label->setObjectName(QString::fromLatin1(caption.name));
        // Positions are in the group box's own coordinates, all three captions on one line at 540
        // twips.
        label->move(twipsToPixels(caption.left), twipsToPixels(540));
    }
    m_start = makeNumberBox(true, QStringLiteral("SKYKtxt"), range);
    m_start->setGeometry(twipsRect(1320, 480, 1080, 420));
    // The start box begins at "001"; the end box begins empty.
    m_start->setText(QStringLiteral("001"));
    m_end = makeNumberBox(false, QStringLiteral("EKYKtxt"), range);
    m_end->setGeometry(twipsRect(4320, 480, 1080, 420));
    // The range boxes pass index 0, since only the label boxes have a place on the sheet.
    m_start->keyDown = [this](QKeyEvent* event) { return onBoxKey(NumberBoxKind::Start, 0, m_start, event); };
    m_end->keyDown = [this](QKeyEvent* event) { return onBoxKey(NumberBoxKind::End, 0, m_end, event); };

    QLabel* numbersCaption = makeLabel(this, QStringLiteral("番号指定で宛名印刷"), ControlPoints, DarkBlue);
    numbersCaption->setObjectName(QStringLiteral("Label4"));
    numbersCaption->move(twipsToPixels(RightX), twipsToPixels(1400));
    // The twelve boxes stand as the labels do on the sheet: two columns of six.
    for (int i = 0; i < LabelPlaces; ++i) {
        NumberBox* box = makeNumberBox(true, QStringLiteral("KKYKtxt%1").arg(i), this);
        // Even i goes in the left column and odd i in the right: box 3 has its left edge at RightX
        // + 1440 = 7200 and its top at 1800 + 1 * 450 = 2250 twips.
        box->setGeometry(twipsRect(RightX + (i % 2) * 1440, NumberTop + (i / 2) * NumberStep, 1260, 390));
        // Each handler captures its own box and place, so onBoxKey knows which of the twelve boxes
        // sent the key.
        box->keyDown = [this, i, box](QKeyEvent* event) { return onBoxKey(NumberBoxKind::Label, i, box, event); };
        m_numbers[i] = box;
    }
    auto* sheet = new LabelSheetDrawing(LabelSheetDrawing::Kind::Small, this);
    sheet->setObjectName(QStringLiteral("Image1"));
    sheet->setGeometry(twipsRect(RightX + 3000, NumberTop, 1920, 2640));

    auto* honorificFrame = new QGroupBox(QStringLiteral(" 敬称 "), this);
    honorificFrame->setObjectName(QStringLiteral("KeisyuF"));
    honorificFrame->setFont(windowsFont(ControlFont, ControlPoints, true));
    honorificFrame->setGeometry(twipsRect(RightX, 4620, 2700, 960));
    m_honorific = new QComboBox(honorificFrame);
    m_honorific->setObjectName(QStringLiteral("KeisyouCMB"));
    m_honorific->setFont(windowsFont(ControlFont, ControlPoints));
    m_honorific->setEditable(true);
    m_honorific->addItems(Honorifics);
    m_honorific->setCurrentIndex(0);
    m_honorific->setGeometry(twipsRect(240, 420, 2220, 420));
    // What the box shows is what the labels print, also a honorific typed in.
    connect(m_honorific, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Before startUp m_printing is null and a change is dropped; startUp then passes the
        // current text itself.
        if (m_printing)
            m_printing->setKeisyou(text);
    });

    m_infoButton = makeButton(QStringLiteral("適応ラベル"), QStringLiteral("btnLinfo"));
    m_labelButton = makeButton(QStringLiteral("宛名印刷開始（F1)"), QStringLiteral("KYKPrtB"));
    m_listButton = makeButton(QStringLiteral("一覧印刷開始（F2)"), QStringLiteral("KYKlstB"));
    m_exitButton = makeButton(QStringLiteral("終了（ESC）"), QStringLiteral("EscB"));
    connect(m_labelButton, &QPushButton::clicked, this, &CustomerSelectionWindow::printLabels);
    connect(m_listButton, &QPushButton::clicked, this, &CustomerSelectionWindow::printList);
    connect(m_exitButton, &QPushButton::clicked, this, [this] { endProgram(); });
    connect(m_infoButton, &QPushButton::clicked, this, &CustomerSelectionWindow::showLabelInfo);

    auto* guidancePanel = new Panel3D(this);
    guidancePanel->setObjectName(QStringLiteral("SSPanel1"));
    guidancePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    guidancePanel->setGeometry(twipsRect(120, 7500, WindowWidth - 240, 600));
    m_guidance = makeLabel(guidancePanel, ReadyGuidance, ControlPoints, DarkBlue);
    m_guidance->setObjectName(QStringLiteral("MSGB"));
    m_guidance->setGeometry(twipsRect(120, 90, WindowWidth - 480, 420));

    // Made once; startUp hands it by reference to CustomerPrinting, which shows it during runs.
    m_progress = new PrintProgressDialog(this);

    // Tab order: start, end, the twelve number boxes in place order, the honorific, the four
    // buttons, then the grid, chained in pairs.
    std::vector<QWidget*> order = { m_start, m_end };
    order.insert(order.end(), m_numbers.begin(), m_numbers.end());
    order.insert(order.end(), { m_honorific, m_labelButton, m_listButton, m_infoButton, m_exitButton, m_grid });
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void CustomerSelectionWindow::layOut()
{
    m_grid->setGeometry(twipsRect(120, 120, 5460, 7260));
    m_infoButton->setGeometry(twipsRect(RightX + 5040, NumberTop + 2100, 1200, 540));
    m_labelButton->setGeometry(twipsRect(RightX + 2880, 4740, 3360, 600));
    m_listButton->setGeometry(twipsRect(RightX, 5880, 3000, 600));
    m_exitButton->setGeometry(twipsRect(RightX + 3240, 5880, 3000, 600));
}

// Must come before any print run or honorific forwarding, since those dereference m_printing; it
// always returns true.
bool CustomerSelectionWindow::startUp()
{
    m_printing = std::make_unique<CustomerPrinting>(m_printers, m_settings, m_boxes, *m_progress);
    m_printing->setKeisyou(m_honorific->currentText());
    centerForm(this);
    m_start->setFocus(Qt::OtherFocusReason);
    return true;
}

void CustomerSelectionWindow::showAsMainWindow()
{
    show();
    // A window that is not on the screen in time is drawn when it comes; the customers are read all the same.
    (void)waitUntilExposed(this);
    // repaint draws the window at once, before the customer read can block the thread.
    repaint();
    loadCustomers();
}

void CustomerSelectionWindow::loadCustomers()
{
    // m_customersRead records the outcome so that beginRun reads again after a failure; the model
    // takes the picker's rows even when the load failed.
    const Status loaded = m_picker.load();
    m_customersRead = loaded.ok();
    m_model->setRows(m_picker.gridRows());
    showCurrentRow();
    if (!loaded)
        m_boxes.inform(loaded.message());
}

// ended is emitted even when closeEvent refuses the close; printList calls endRun first, so
// m_running is already false by then.
void CustomerSelectionWindow::endProgram(int exitCode)
{
    close();
    emit ended(exitCode);
}

void CustomerSelectionWindow::closeEvent(QCloseEvent* event)
{
    // A print run is never ended in the middle.
    if (m_running)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

// Keys other than F1, F2 and Esc return false and pass on; during a run these three are taken and
// do nothing. The rest act through click(), so they take the same path as a mouse click.
bool CustomerSelectionWindow::onWindowKey(int key)
{
    if (key != Qt::Key_F1 && key != Qt::Key_F2 && key != Qt::Key_Escape)
        return false;
    if (m_running)
        return true;
    if (key == Qt::Key_F1)
        m_labelButton->click();
    else if (key == Qt::Key_F2)
        m_listButton->click();
    else
        m_exitButton->click();
    return true;
}

bool CustomerSelectionWindow::onBoxKey(NumberBoxKind kind, int index, NumberBox* box, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The picker decides what Enter does with the box's text; it may also hand back a text for
        // the end box and says where the focus goes next.
        const CustomerPicker::EnterResult result = m_picker.enter(kind, index, box->text());
        if (result.endBoxText)
            m_end->setText(*result.endBoxText);
        showCurrentRow();
        switch (result.focus) {
        case CustomerPicker::EnterResult::Focus::Stay:
            break;
        case CustomerPicker::EnterResult::Focus::EndBox:
            m_end->setFocus(Qt::TabFocusReason);
            break;
        case CustomerPicker::EnterResult::Focus::NextLabelBox:
            // m_numbers has LabelPlaces entries, so this needs index below LabelPlaces - 1.
            m_numbers[index + 1]->setFocus(Qt::TabFocusReason);
            break;
        case CustomerPicker::EnterResult::Focus::LabelButton:
            m_labelButton->setFocus(Qt::TabFocusReason);
            break;
        }
        // The text is selected so that typing next replaces it.
        box->selectAll();
        return true;
    }
    const std::optional<CustomerPicker::Move> move = moveOf(event->key());
    if (!move)
        return false;
    // The picker returns the code of the row it moved to, or none, which leaves the box's text as
    // it was.
    if (const std::optional<QString> code = m_picker.move(*move))
        box->setText(*code);
    showCurrentRow();
    return true;
}

void CustomerSelectionWindow::onFocusChanged(QWidget* now)
{
    // A null widget means the focus left the application; widgets of other windows, such as the
    // label information dialog, are ignored.
    if (!now || now->window() != this)
        return;
    // Focus on the honorific, the grid or the other buttons leaves the guidance text unchanged.
    if (now == m_start)
        m_guidance->setText(StartGuidance);
    else if (now == m_end)
        m_guidance->setText(EndGuidance);
    else if (now == m_labelButton)
        m_guidance->setText(ButtonGuidance);
    else if (std::find(m_numbers.begin(), m_numbers.end(), now) != m_numbers.end())
        m_guidance->setText(NumberGuidance);
}

void CustomerSelectionWindow::showCurrentRow()
{
    const int row = m_picker.currentRow();
    // A negative row means the picker has no current row, for instance with an empty grid.
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    // NoUpdate moves the current index without touching the selection; the currentRowChanged it
    // raises sends the same row back to the picker.
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_grid->scrollTo(index);
    showHighlightedRows(m_grid, m_picker.selectedRows());
}

void CustomerSelectionWindow::setPrintButtonsEnabled(bool enabled)
{
    m_labelButton->setEnabled(enabled);
    m_listButton->setEnabled(enabled);
}

void CustomerSelectionWindow::beginRun()
{
    m_running = true;
    // The focus is saved before the buttons are disabled, because disabling the focused button
    // moves the focus.
    m_focusBeforeRun = QApplication::focusWidget();
    setPrintButtonsEnabled(false);
    // A second read is tried only after a failed one; if this one fails too, nothing is told and
    // the grid stays as it was.
    if (!m_customersRead && m_picker.load()) {
        m_customersRead = true;
        m_model->setRows(m_picker.gridRows());
        showCurrentRow();
    }
}

void CustomerSelectionWindow::endRun()
{
    setPrintButtonsEnabled(true);
    // Disabling the focused button moved the focus on; it goes back.
    if (m_focusBeforeRun && m_focusBeforeRun->window() == this)
        m_focusBeforeRun->setFocus(Qt::OtherFocusReason);
    // m_running is cleared last, after the focus is back.
    m_running = false;
}

void CustomerSelectionWindow::printLabels()
{
    // A run never starts inside another.
    if (m_running)
        return;
    beginRun();
    // The box texts are read before the run and passed by value.
    std::array<QString, LabelPlaces> numbers;
    for (int i = 0; i < LabelPlaces; ++i)
        numbers[i] = m_numbers[i]->text();
    m_printing->printLabels(m_start->text(), m_end->text(), numbers);
    endRun();
}

void CustomerSelectionWindow::printList()
{
    if (m_running)
        return;
    beginRun();
    // The run's result only decides the exit code passed to endProgram.
    const bool printed = m_printing->printList(m_start->text(), m_end->text());
    endRun();
    // The program ends after the list, whatever was printed; its exit code tells a list that failed.
    endProgram(printed ? 0 : 1);
}

void CustomerSelectionWindow::showLabelInfo()
{
    // exec blocks until the dialog closes; the dialog lives on the stack and is destroyed on
    // return.
    LabelInfoWindow info(this);
    info.exec();
}

} // namespace krm::customerprint
