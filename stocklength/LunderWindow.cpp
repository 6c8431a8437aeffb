/*
 * Builds the stock-length editor window and carries out the EditorView requests on its widgets. It
 * passes clicks, key presses, edits and focus moves on to the editor it owns. The constructor lays
 * out the title, diameter column, row boxes and buttons in twips, then sets the tab order and
 * starts the one-second blink timer. It also installs a key preview that stays disabled until
 * startUp has opened the table. startUp must be called after construction: it claims the single
 * copy, shows the window and opens the table, and closes the window when the table fails to open.
 * A close goes through the editor's exit request unless the program is already ending.
 */
#include "stocklength/LunderWindow.h"

#include "forms/CommandButton.h"
#include "forms/KeyPreview.h"
#include "forms/Panel3D.h"
#include "forms/UiMetrics.h"
#include "forms/WindowParts.h"
#include "stocklength/DiameterColumn.h"
#include "stocklength/RowBox.h"
#include "stocklength/WindowLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace krm::stocklength {
namespace {

const QString UiFont = QStringLiteral("ＭＳ Ｐゴシック");
// This colour is the base (field) colour of the one box highlightRowBox marks.
const QColor FocusedBox(255, 224, 192);
constexpr int CommandPanelHeight = 510;
constexpr int TitleHeight = 555;
constexpr int MessageHeight = 480;

// The enum's value is the slot of a field's box within m_boxes[row].
int fieldIndex(RowField field)
{
    return static_cast<int>(field);
}

// QLineEdit paints its field with the Base role, so this recolours a box's background.
void setBase(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

QPushButton* makeButton(QWidget* parent, const QString& text, const QString& objectName, const QRect& geometry)
{
    auto* button = new CommandButton(text, parent);
    button->setObjectName(objectName);
    button->setFont(windowsFont(UiFont, 11, true));
    button->setGeometry(geometry);
    return button;
}

} // namespace

LunderWindow::LunderWindow(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_editor(*this, services.boxes, std::move(services.makeEventPump))
{
    setObjectName(QStringLiteral("Lunder"));
    setWindowTitle(QStringLiteral("定尺･取合せの設定"));
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    buildTitleAndColumn();
    buildRowTable();
    buildButtons();
    applyTabOrder();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    // The timer drives the column's blink every 1000 ms; setBlinking stops and restarts it later.
    connect(m_timer, &QTimer::timeout, m_column, &DiameterColumn::blink);
    m_timer->start();

    // The key preview is switched on only at the end of startUp, after the table has opened.
    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return m_editor.windowKey(key); });
    // focusChanged reports focus moves across the whole application; followFocus ignores those
    // outside this window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    m_keys->setEnabled(false);
}

LunderWindow::~LunderWindow()
{
    // The boxes go with the window; their focus is no longer followed.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void LunderWindow::buildTitleAndColumn()
{
    m_title = new Panel3D(this);
    m_title->setObjectName(QStringLiteral("SSPanelTitle"));
    m_title->setCaption(QStringLiteral("定 尺 ･ 取 合 せ の 設 定"), windowsFont(UiFont, 18, true));

    m_column = new DiameterColumn(this);
    m_column->setGeometry(twipsRect(315, 810, 2175, 7169));
    // The callbacks are assigned after the column exists, which works because the column looks
    // them up only when clicked.
    m_column->onBorderClicked = [this](int border) { m_editor.switchBorder(border); };
    m_column->onGroupClicked = [this](int group) { m_editor.chooseGroup(group); };
    m_column->onRebuildClicked = [this] { m_editor.rebuildGroups(); };
}

void LunderWindow::buildRowTable()
{
    m_base = new QWidget(this);
    m_base->setObjectName(QStringLiteral("PctBase"));
    m_base->setGeometry(twipsRect(2565, 810, 9600, 7170));
    // The row table stays hidden until the editor calls showRowTable.
    m_base->hide();

    // Headings of the three row columns over bounds and stock length; NO, 削除 and 挿入 stay hidden, as no row
    // set has a column for them.
    const struct {
        const char* text;
        int left;
        bool shown;
    } headings[] = { { "NO", 0, false }, { "切寸法 ～ まで", 500, true }, { "定尺", 2080, true }, { "削除", 0, false },
        { "挿入", 0, false } };
    // Each of the three column panels gets all five headings, and two of them are shown; the label
    // names number them column * 5 + k, so column 1's third heading is Label1_7.
    for (int column = 0; column < 3; ++column) {
        auto* panel = new Panel3D(m_base);
        panel->setObjectName(QStringLiteral("SSPanel1_%1").arg(column));
        panel->setGeometry(twipsRect(160 + column * ColumnPitch, 45, 2700, 340));
        for (int k = 0; k < 5; ++k) {
            QLabel* label = makeLabel(panel, QString::fromUtf8(headings[k].text), 10);
            label->setObjectName(QStringLiteral("Label1_%1").arg(column * 5 + k));
            label->move(twipsToPixels(headings[k].left), twipsToPixels(60));
            label->setVisible(headings[k].shown);
        }
    }

    m_table = new QWidget(m_base);
    m_table->setObjectName(QStringLiteral("PctTable1"));
    m_table->setGeometry(twipsRect(0, 405, 9600, 6745));
    m_table->setAutoFillBackground(true);

    const QFont boxFont = windowsFont(QStringLiteral("ＭＳ ゴシック"), 10.5);
    const struct {
        RowField field;
        int left;
        const char* name;
    } fields[] = { { RowField::Start, 130, "TxtStart" }, { RowField::End, 1210, "TxtEnd" },
        { RowField::Stock, 2050, "TxtTeijaku" } };
    // rowSetOffset shifts a row's boxes and its ～ label into place, so rows 1..RowCapacity can sit
    // in more than one block.
    for (int row = 1; row <= RowCapacity; ++row) {
        const RowSetOffset offset = rowSetOffset(row);
        QLabel* kara = makeLabel(m_table, QStringLiteral("～"), 10, Qt::black, false);
        kara->setObjectName(QStringLiteral("LblKara%1").arg(row));
        kara->setGeometry(twipsRect(940 + offset.x, 45 + offset.y, 255, 240));
        for (const auto& f : fields) {
            auto* box = new RowBox(row, f.field, m_table);
            box->setObjectName(QString::fromLatin1(f.name) + QString::number(row));
            box->setGeometry(twipsRect(f.left + offset.x, offset.y, 800, RowHeight));
            box->setFont(boxFont);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const RowField field = f.field;
            // The typed key is offered to the editor's row entry, and its answer is returned to
            // the box; row and field are captured by value.
            box->onKeyTyped = [this, row, field](int key, bool hasSelection) {
                return m_editor.entry().keyTyped(row, field, key, hasSelection);
            };
            // textEdited fires only on user edits and not on setText, so text written by
            // showRowText does not come back to the editor as an edit.
            connect(box, &QLineEdit::textEdited, this,
                [this, row, field](const QString& text) { m_editor.entry().boxEdited(row, field, text); });
            m_boxes[row][fieldIndex(field)] = box;
        }
        // Only the first lower bound is typed; the others follow the upper bound above them.
        RowBox* start = m_boxes[row][fieldIndex(RowField::Start)];
        start->setReadOnly(row > 1);
        // Click focus keeps Tab from stopping on the read-only lower bounds.
        start->setFocusPolicy(row > 1 ? Qt::ClickFocus : Qt::StrongFocus);
    }
}

void LunderWindow::applyTabOrder()
{
    // Tab walks upper bound, stock length, next row's upper bound, then the register and back buttons, the
    // group buttons, グループ登録, insert and delete, and comes round to the first lower bound.
    std::vector<QWidget*> order = { m_boxes[1][fieldIndex(RowField::Start)] };
    for (int row = 1; row <= RowCapacity; ++row) {
        order.push_back(m_boxes[row][fieldIndex(RowField::End)]);
        order.push_back(m_boxes[row][fieldIndex(RowField::Stock)]);
    }
    order.push_back(m_register);
    order.push_back(m_back);
    // The count of group buttons changes with each showGroups, so the loop stops at the first
    // group number with no button; showGroups rebuilds this order afterwards.
    for (int group = 1; m_column->groupButton(group); ++group)
        order.push_back(m_column->groupButton(group));
    order.push_back(m_column->rebuildButton());
    order.push_back(m_insert);
    order.push_back(m_delete);
    for (std::size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

void LunderWindow::buildButtons()
{
    auto* frame = new QGroupBox(QStringLiteral("行の挿入･削除"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFont(windowsFont(UiFont, 10));
    frame->setGeometry(twipsRect(12240, 1125, 2130, 1995));
    m_insert
        = makeButton(frame, QStringLiteral("行の挿入"), QStringLiteral("SSCmdInsert"), twipsRect(180, 360, 1770, 420));
    m_delete
        = makeButton(frame, QStringLiteral("行を削除"), QStringLiteral("SSCmdDelete"), twipsRect(180, 1215, 1770, 420));
    QLabel* insertNote = makeLabel(frame, QStringLiteral("選択行の次に挿入"), 9, Qt::black, false);
    insertNote->setObjectName(QStringLiteral("Label4_0"));
    insertNote->move(twipsToPixels(180), twipsToPixels(810));
    QLabel* deleteNote = makeLabel(frame, QStringLiteral("選択中の行を削除"), 9, Qt::black, false);
    deleteNote->setObjectName(QStringLiteral("Label4_1"));
    deleteNote->move(twipsToPixels(180), twipsToPixels(1665));
    connect(m_insert, &QPushButton::clicked, this, [this] { m_editor.entry().insertRow(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_editor.entry().deleteRow(); });

    m_message = new Panel3D(this);
    m_message->setObjectName(QStringLiteral("SSPnl_Message"));
    m_message->setGeometry(twipsRect(0, 8100, 15270, MessageHeight));
    // showGuidance writes into m_message, so this must follow its creation.
    showGuidance(QStringLiteral("取合せの設定を行う、鉄筋の太さを選択して下さい。"));

    m_command = new Panel3D(this);
    m_command->setObjectName(QStringLiteral("SSPnl_Command"));
    m_register = makeButton(
        m_command, QStringLiteral("登 録 （F1)"), QStringLiteral("SSCmdTouroku"), twipsRect(45, 45, 1590, 435));
    m_back = makeButton(
        m_command, QStringLiteral("戻る（ESC)"), QStringLiteral("SSCmdESC"), twipsRect(12735, 45, 1590, 435));
    // The register button starts disabled; only the editor enables it, through setRegisterEnabled.
    m_register->setEnabled(false);
    connect(m_register, &QPushButton::clicked, this, [this] { m_editor.registerRows(); });
    connect(m_back, &QPushButton::clicked, this, [this] { m_editor.requestExit(); });
}

bool LunderWindow::startUp()
{
    if (!m_editor.claimSingleCopy())
        return false;
    centerForm(this);
    show();
    // Pending events are processed so the window is drawn before the table is opened.
    QCoreApplication::processEvents();
    if (!m_editor.openTable()) {
        // m_ending makes closeEvent accept without asking the editor.
        m_ending = true;
        close();
        return false;
    }
    m_keys->setEnabled(true);
    return true;
}

void LunderWindow::followFocus(QWidget* now)
{
    // A box, or another window, that takes the focus for a while is no change: the box keeps it through it.
    if (!now || now->window() != this || now == m_focusedBox)
        return;
    // The focus may have moved while this window was not active; the box that had it leaves it only now.
    if (RowBox* left = m_focusedBox) {
        // The box is forgotten before focusLeft runs, so a focus move made inside that call cannot
        // report the same box leaving twice.
        m_focusedBox = nullptr;
        m_editor.entry().focusLeft(left->row(), left->field());
    }
    if (auto* box = qobject_cast<RowBox*>(now)) {
        m_focusedBox = box;
        // Leaving is always reported before entering when the focus moves from one box to another.
        m_editor.entry().focusEntered(box->row(), box->field());
    }
}

RowBox* LunderWindow::rowBox(int row, RowField field) const
{
    // Out-of-range rows give null, so view requests for rows with no boxes do nothing.
    if (row < 1 || row > RowCapacity)
        return nullptr;
    return m_boxes[row][fieldIndex(field)];
}

void LunderWindow::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    // m_closing tells endProgram, if the editor calls it from inside requestExit, to let this
    // event be accepted rather than calling close again.
    m_closing = true;
    const bool ends = m_editor.requestExit();
    m_closing = false;
    if (ends)
        event->accept();
    else
        event->ignore();
}

void LunderWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QSize laidOut = size();
    // resizeRule may return no layout; then only the title and command panels follow the current
    // size.
    const std::optional<ResizedLayout> layout = resizeRule(int(pixelsToTwips(width())), int(pixelsToTwips(height())));
    if (layout) {
        // expandedTo keeps the window from shrinking: the layout's size applies only where it is
        // larger than the current size.
        laidOut = QSize(twipsToPixels(layout->width), twipsToPixels(layout->height)).expandedTo(size());
        // The panels are laid out for the size asked for; the window reaches it a moment later.
        if (laidOut != size())
            resize(laidOut);
        m_message->setGeometry(
            0, twipsToPixels(layout->messageTop), twipsToPixels(layout->messageWidth), twipsToPixels(MessageHeight));
    }
    const int commandHeight = twipsToPixels(CommandPanelHeight);
    // The title always spans the full width at the top, and the command panel the full width at
    // the bottom, sized to laidOut rather than the size now shown.
    m_title->setGeometry(0, 0, laidOut.width(), twipsToPixels(TitleHeight));
    m_command->setGeometry(0, laidOut.height() - commandHeight, laidOut.width(), commandHeight);
}

void LunderWindow::showRowText(int row, RowField field, const QString& text)
{
    if (RowBox* box = rowBox(row, field))
        box->setText(text);
}

void LunderWindow::focusRowBox(int row, RowField field)
{
    if (RowBox* box = rowBox(row, field))
        box->setFocus(Qt::OtherFocusReason);
}

void LunderWindow::highlightRowBox(int row, RowField field)
{
    // Every box is reset to white first, so at most one box carries the highlight colour.
    for (int other = 1; other <= RowCapacity; ++other) {
        for (RowBox* box : m_boxes[other])
            setBase(box, Qt::white);
    }
    if (RowBox* box = rowBox(row, field)) {
        box->selectAll();
        setBase(box, FocusedBox);
    }
}

void LunderWindow::showGuidance(const QString& text)
{
    m_message->setCaption(text, windowsFont(UiFont, 11, true));
}

void LunderWindow::showRowTable(bool visible)
{
    m_base->setVisible(visible);
}

void LunderWindow::setTableColour(const QColor& colour)
{
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, colour);
    m_table->setPalette(palette);
}

void LunderWindow::showBorder(int border, bool set)
{
    m_column->showBorder(border, set);
}

void LunderWindow::showGroups(const DiameterGroups& groups)
{
    m_column->showGroups(groups);
    applyTabOrder();
}

void LunderWindow::setGroupCaptionColour(int group, const QColor& colour)
{
    m_column->setGroupCaptionColour(group, colour);
}

void LunderWindow::focusGroupButton(int group)
{
    m_column->focusGroupButton(group);
}

void LunderWindow::showChosenDiameters(const DiameterFlags& chosen)
{
    m_column->showChosenDiameters(chosen);
}

void LunderWindow::setBlinking(bool running)
{
    if (running)
        m_timer->start();
    else
        m_timer->stop();
}

void LunderWindow::setRegisterEnabled(bool enabled)
{
    m_register->setEnabled(enabled);
}

void LunderWindow::focusRegisterButton()
{
    m_register->setFocus(Qt::OtherFocusReason);
}

void LunderWindow::endProgram()
{
    // m_ending is set before ended is emitted and the window closes, so the resulting closeEvent
    // accepts at once. Inside closeEvent, the pending event is accepted instead of calling close.
    m_ending = true;
    emit ended();
    if (!m_closing)
        close();
}

} // namespace krm::stocklength
