/*
 * Builds the restore window: a panel line of drive list, two number boxes and two buttons, the
 * backup-set grid on the left and the project grid on the right, a red arrow between them and a
 * hidden wait note, and serves as the RestoreRun's view. Three fields tie its methods together:
 * m_sourceDrive is the drive last asked about, m_scannedDrive the drive whose sets the source list
 * holds, and m_shownSourceRow the list row the source box's number came from, or -1 once the user
 * types. Construction only lays the window out; startUp fills both grids.
 */
#include "restore/RestoreWindow.h"

#include "db/DbError.h"
#include "family/DriveList.h"
#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "forms/GridView.h"
#include "forms/UiMetrics.h"
#include "forms/WaitDialog.h"
#include "forms/WindowParts.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"
#include "restore/MediaScan.h"
#include "restore/RestoreStartUp.h"
#include "restore/SourceListModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

namespace krm::restore {
namespace {

// Design size in twips; each grid is GridWidth wide, so the project grid starts at 7695 twips,
// where the backup grid ends.
constexpr double DesignWidth = 15375;
constexpr double DesignHeight = 11145;
constexpr double GridWidth = 7695;
// The line of the drive list, the number boxes and the buttons, in twips.
constexpr double RowTop = 660;
constexpr double RowHeight = 420;
// The buttons are 510 twips high against a 420 twip row, so starting 45 twips higher centres them
// on it (615 to 1125 around 660 to 1080).
constexpr double ButtonTop = RowTop - 45;
// The backup grid's "No": three digits.
constexpr int SourceNumberColumnWidth = 750;

// Picture1: a red arrow from the backup grid to the project grid.
QPixmap rightArrow(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Red);
    const double w = size.width();
    const double h = size.height();
    // A shaft from 30% to 70% of the height runs to 60% of the width; the head spans the full
    // height from there to the tip at the right middle.
    const QPointF points[] = { { 0, h * 0.3 }, { w * 0.6, h * 0.3 }, { w * 0.6, 0 }, { w, h / 2 }, { w * 0.6, h },
        { w * 0.6, h * 0.7 }, { 0, h * 0.7 } };
    painter.drawPolygon(points, 7);
    return pixmap;
}

} // namespace

RestoreWindow::RestoreWindow(Services services, QWidget* parent)
    : FamilyWindow({ QStringLiteral("RESTORE2"), QStringLiteral("データバックアップ"),
                       QStringLiteral("工事別・データリストア"), DesignWidth, DesignHeight },
        std::move(services), parent)
{

    // The backup grid gets its model only in setupBackupGrid, after the start-up steps have run.
    m_sourceGrid = new GridView(this);
    m_sourceGrid->setObjectName(QStringLiteral("dbgKojf"));
    m_sourceModel = new SourceListModel(m_sourceList.store(), this);
    m_targetGrid = new GridView(this);
    m_targetGrid->setObjectName(QStringLiteral("dbgKoj"));

    using Control = PanelControl;
    addPanelControls({
        Control::label("Label1",
            QStringLiteral("リストア元と工事名を選択して、F1キーを押して下さい。　[PageUp・PageDown・↑↓] =  選択"),
            { 240, 60 }, 14.25),
        Control::label("Label3",
            QStringLiteral("（ﾘｽﾄｱ元の変更は C: を左ｸﾘｯｸすると存在するﾄﾞﾗｲﾌﾞが表示されるので、そこでﾊﾞｯｸｱｯﾌﾟしたﾃﾞｰﾀの"
                           "入っているﾄﾞﾗｲﾌﾞをｸﾘｯｸします）"),
            { 240, 390 }, 9.75, Red),
        Control::label("Label2", QStringLiteral("リストア元＝"), { 240, RowTop, 0, RowHeight }, 12, DarkBlue),
        Control::driveList("Drive1", { 1920, RowTop, 1100, RowHeight }),
        Control::label("Label5", QStringLiteral("（ﾄﾞﾗｲﾌﾞ名の前に絵が出るので参考にしてください）"),
            { 1920, RowTop + RowHeight + 30 }, 9.75, DarkBlue),
        Control::label("Label4", QStringLiteral("ﾘｽﾄｱ元工事ＮＯ＝"), { 3120, RowTop, 0, RowHeight }, 12, DarkBlue),
        Control::numberBox("txtKojNof", NumberBox::Input::AnyText, { 5160, RowTop, 1000, RowHeight }),
        Control::label("Label6", QStringLiteral("ﾘｽﾄｱ先工事ＮＯ＝"), { 6360, RowTop, 0, RowHeight }, 12, DarkBlue),
        Control::numberBox("txtKojNot", NumberBox::Input::DigitsOnly, { 8400, RowTop, 1000, RowHeight }),
        Control::button("cmdRestore", QStringLiteral("実行(F1)"), { 9960, ButtonTop, 2000, 510 }),
        Control::button("cmdExit", QStringLiteral("終了（ESC）"), { 13020, ButtonTop, 2000, 510 }),
    });
    // These lookups need addPanelControls to have made the controls under these names.
    m_drives = panelControl<DriveList>("Drive1");
    m_sourceBox = panelControl<NumberBox>("txtKojNof");
    m_targetBox = panelControl<NumberBox>("txtKojNot");
    m_runButton = panelControl<QPushButton>("cmdRestore");
    m_exitButton = panelControl<QPushButton>("cmdExit");

    m_arrow = new QLabel(this);
    m_arrow->setObjectName(QStringLiteral("Picture1"));
    m_arrow->setAttribute(Qt::WA_TranslucentBackground);
    m_arrow->setPixmap(rightArrow(QSize(twipsToPixels(855), twipsToPixels(435))));
    m_restMessage = new QLabel(QStringLiteral("データ戻し処理中\nしばらくお待ち下さい"), this);
    m_restMessage->setObjectName(QStringLiteral("RestMSG"));
    m_restMessage->setTextFormat(Qt::PlainText);
    m_restMessage->setAlignment(Qt::AlignCenter);
    m_restMessage->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true));
    m_restMessage->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_restMessage->setAutoFillBackground(true);
    QPalette palette = m_restMessage->palette();
    palette.setColor(QPalette::WindowText, Red);
    palette.setColor(QPalette::Window, Qt::white);
    m_restMessage->setPalette(palette);
    m_restMessage->hide();

    // Enter in the target box moves to the run button and Left returns to the source box.
    m_picker = new ProjectPicker(m_targetGrid, m_targetBox, PickerOptions::restoreTarget(), this);
    m_picker->enterTarget = m_runButton;
    m_picker->leftTarget = m_sourceBox;
    m_drives->onEnter = [this] { m_sourceBox->setFocus(Qt::OtherFocusReason); };

    // Returning true keeps the key from the box; unhandled keys return false and type as usual.
    m_sourceBox->keyDown = [this](QKeyEvent* event) { return onSourceKey(event); };
    connect(m_sourceGrid, &QTableView::clicked, this, [this](const QModelIndex&) {
        // Not capped: an empty row gives an empty box.
        showSourceNumber(currentSourceRow());
        m_sourceBox->setFocus(Qt::MouseFocusReason);
    });
    // Each entry into the source box checks whether the drive list has moved to another drive and,
    // if so, asks for its medium.
    connect(m_sourceBox, &NumberBox::focusGained, this, &RestoreWindow::confirmMedium);
    // A number typed names the project's first listed set; one the keys or a click brought names its row.
    connect(m_sourceBox, &QLineEdit::textEdited, this, [this] { m_shownSourceRow = -1; });
    connect(m_runButton, &QPushButton::clicked, this, &RestoreWindow::runRestore);
    connect(m_exitButton, &QPushButton::clicked, this, &RestoreWindow::endProgram);

    // Tab goes left to right along the panel line.
    setTabOrder(m_drives, m_sourceBox);
    setTabOrder(m_sourceBox, m_targetBox);
    setTabOrder(m_targetBox, m_runButton);
    setTabOrder(m_runButton, m_exitButton);
    layOut();
}

RestoreWindow::~RestoreWindow() = default;

// False at any step ends the program before the window shows; the project grid loads before the
// backup grid is set up.
bool RestoreWindow::startUp()
{
    if (!startRestoreProgram(m_state, m_services, *this))
        return false;
    if (!loadProjectGrid(*m_picker))
        return false;
    setupBackupGrid();
    // Nothing is preselected: both boxes start empty and the project grid stays on its first row.
    m_drives->setFocus(Qt::OtherFocusReason);
    return true;
}

void RestoreWindow::setupBackupGrid()
{
    // The list starts empty, so the grid shows no sets until a medium is scanned.
    m_sourceList.clear();
    m_sourceGrid->setModel(m_sourceModel);
    m_sourceModel->reread();
    // The same grid settings as the project grid's, with the backup grid's two columns.
    PickerOptions look = PickerOptions::restoreTarget();
    look.columns = m_sourceModel->columns();
    // The name column takes what a narrow number column leaves, so that a kept set's date label leaves room
    // for its name.
    look.columns.at(0).widthTwips = SourceNumberColumnWidth;
    applyGridLook(m_sourceGrid, look);
    m_sourceGrid->horizontalHeader()->setStretchLastSection(true);
    setCurrentSourceRow(0);
    takeSourceGridFocusOnlyWithSets();
}

void RestoreWindow::takeSourceGridFocusOnlyWithSets()
{
    // An empty grid would take the arrow keys and do nothing with them.
    m_sourceGrid->setFocusPolicy(m_sourceList.listedCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
}

// Pairs of number text and name for each listed row, so that listSetsOf can tell whether a new
// scan changed what the user saw.
QList<std::pair<QString, QString>> RestoreWindow::listedSets() const
{
    QList<std::pair<QString, QString>> sets;
    for (int row = 0; row < m_sourceList.listedCount(); ++row)
        sets.append({ m_sourceList.numberText(row), m_sourceList.store().nameAt(row) });
    return sets;
}

QString RestoreWindow::listedDrive() const
{
    // The first two characters, such as "C:", are what m_sourceDrive and m_scannedDrive are
    // compared against.
    return m_drives->drive().left(2);
}

void RestoreWindow::confirmMedium()
{
    // Focus moves made during a run must not prompt for a medium.
    if (isRunning())
        return;
    const QString drive = listedDrive();
    // Compared exactly, as the drive list spells it.
    if (drive != m_sourceDrive) {
        // Kept even when the user answers No, so this box does not ask again; m_scannedDrive still
        // names the old drive, and listSetsOf asks again at the next run.
        m_sourceDrive = drive;
        askAndScan();
    }
    m_sourceBox->selectAll();
}

bool RestoreWindow::askAndScan()
{
    const MsgAnswer answer = m_boxes.ask(
        QStringLiteral("[ %1 ]からリストアします。\rデータが入っているメディアを %1 ドライブにセットして下さい。")
            .arg(m_sourceDrive),
        MsgButtons::YesNo, MsgIcon::Information, QString());
    // No leaves the list as it was.
    if (answer != MsgAnswer::Yes)
        return false;
    scanMedium();
    return true;
}

void RestoreWindow::scanMedium()
{
    showWait(QStringLiteral("バックアップデータ検索中"));
    const Result<int> listed = scanBackupMedia(m_state.registry(), m_sourceDrive, m_sourceList);
    // Set even when the scan found nothing, so listSetsOf treats this drive as scanned.
    m_scannedDrive = m_sourceDrive;
    // A fresh list makes any earlier row meaningless; the box's number then names the project's
    // first listed set.
    m_shownSourceRow = -1;
    hideWait();
    m_sourceHighlights.clear();
    m_sourceModel->reread();
    setCurrentSourceRow(0);
    takeSourceGridFocusOnlyWithSets();
    // A failed scan and an empty medium get the same message.
    if (!listed || *listed == 0) {
        // Every button leads back to the drive list.
        (void)m_boxes.ask(QStringLiteral("[ %1 ]にはバックアップ\rデータが入っていません ").arg(m_sourceDrive),
            MsgButtons::CancelTryContinue, MsgIcon::Information, QString());
        m_drives->setFocus(Qt::OtherFocusReason);
    } else if (m_sourceList.leftOutCount() > 0) {
        // Reports how many sets did not fit and the list's capacity, for example 3 left out of a
        // list of 50 rows.
        m_boxes.inform(
            QStringLiteral("リストに入りきらないバックアップが %1 件あります（リストは %2 件までです）。\r"
                           "各工事の最新のバックアップを先に、リセットで残したバックアップを後に並べています。")
                .arg(m_sourceList.leftOutCount())
                .arg(m_sourceList.store().rowCount()));
    }
}

bool RestoreWindow::onSourceKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        clearSourceHighlights();
        // rowForEnter matches the typed text against the shown row, and the box then shows that
        // row's number before focus moves to the target.
        showSourceNumber(m_sourceList.rowForEnter(m_sourceBox->text(), m_shownSourceRow));
        m_targetBox->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Down:
        moveSourceRow(1, true);
        return true;
    case Qt::Key_Up:
        moveSourceRow(-1, true);
        return true;
    case Qt::Key_PageDown:
        moveSourceRow(15, true);
        return true;
    case Qt::Key_PageUp:
        // PageUp moves 15 rows back like PageDown does forward, but leaves the new row unmarked.
        moveSourceRow(-15, false);
        return true;
    case Qt::Key_Left:
        clearSourceHighlights();
        // Left settles the box's number the same way before returning to the drive list.
        showSourceNumber(m_sourceList.rowForLeft(m_sourceBox->text()));
        m_drives->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

void RestoreWindow::moveSourceRow(int delta, bool highlightNewRow)
{
    const int row = m_sourceList.movedRow(currentSourceRow(), delta);
    setCurrentSourceRow(row);
    // The oldest mark goes before the new row is added, so moving keeps the marked rows from
    // piling up.
    m_sourceHighlights.dropFirst();
    if (highlightNewRow)
        m_sourceHighlights.add(row);
    showHighlightedRows(m_sourceGrid, m_sourceHighlights);
    // Unlike a click, the box takes its number from the row cappedRow gives, which may differ from
    // the grid's current row.
    showSourceNumber(m_sourceList.cappedRow(row));
}

void RestoreWindow::showSourceNumber(int row)
{
    m_sourceBox->setText(m_sourceList.numberText(row));
    m_sourceBox->selectAll();
    // The run's sourceRow comes from here, so a kept set the user moved to is the one restored.
    m_shownSourceRow = row;
}

int RestoreWindow::currentSourceRow() const
{
    // No current cell counts as the first row.
    return m_sourceGrid->currentIndex().isValid() ? m_sourceGrid->currentIndex().row() : 0;
}

void RestoreWindow::setCurrentSourceRow(int row)
{
    // Rows outside the model, such as in an empty grid, are ignored and the current cell stays.
    if (row < 0 || row >= m_sourceModel->rowCount())
        return;
    // The current column is kept; -1 with no current cell becomes column 0.
    const int column = std::max(m_sourceGrid->currentIndex().column(), 0);
    m_sourceGrid->setCurrentIndex(m_sourceModel->index(row, column));
    m_sourceGrid->scrollTo(m_sourceGrid->currentIndex());
}

void RestoreWindow::clearSourceHighlights()
{
    m_sourceHighlights.clear();
    showHighlightedRows(m_sourceGrid, m_sourceHighlights);
}

void RestoreWindow::runRestore()
{
    // runGuarded supplies the pump; the outcome stays in m_lastRun after the run object is gone.
    runGuarded([this](EventPump& pump) {
        // The set reader takes the drive list's drive as the medium's drive.
        m_sourceDrive = listedDrive();
        RestoreRun run(m_state, m_services, pump, *this);
        m_lastRun = run.run(
            RestoreRequest { m_sourceBox->text(), m_targetBox->text(), m_sourceDrive, m_shownSourceRow }, m_sourceList);
    });
}

void RestoreWindow::showRestMessage(bool visible)
{
    setRestMessageVisible(visible);
}

bool RestoreWindow::listSetsOf(const QString& drive)
{
    // A drive whose sets are already listed needs no new prompt and lets the run go on.
    if (drive == m_scannedDrive)
        return true;
    m_sourceDrive = drive;
    const QList<std::pair<QString, QString>> before = listedSets();
    // Fails when the user answers No and nothing was scanned.
    if (!askAndScan() || m_scannedDrive != drive)
        return false;
    // An unchanged list means the user already chose from what is shown, so the run may continue.
    if (listedSets() == before)
        return true;
    // The user has not seen the sets of this drive yet: the run stops on the new list, the next F1 runs it.
    if (m_sourceList.listedCount() > 0)
        m_sourceBox->setFocus(Qt::OtherFocusReason);
    return false;
}

void RestoreWindow::focusExit()
{
    m_exitButton->setFocus(Qt::OtherFocusReason);
}

void RestoreWindow::focusTarget()
{
    m_targetBox->setFocus(Qt::OtherFocusReason);
}

void RestoreWindow::refreshProjects()
{
    // Failing to reread the registry must not end the restore, which has already finished.
    try {
        m_picker->refresh(m_state.registry());
    } catch (const db::DbError&) {
        // The grid keeps the rows it showed.
    }
}

void RestoreWindow::setRestMessageVisible(bool visible)
{
    m_restMessage->setVisible(visible);
    // Raised so the note stays above both grids.
    if (visible)
        m_restMessage->raise();
}

bool RestoreWindow::isRestMessageVisible() const
{
    return m_restMessage->isVisible();
}

void RestoreWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void RestoreWindow::layOut()
{
    // The grids split the area between the panel rows, the backup grid first.
    const QRect middle = layOutPanels();
    const int top = middle.top();
    const int gridHeight = middle.height();
    m_sourceGrid->setGeometry(0, top, twipsToPixels(GridWidth), gridHeight);
    m_targetGrid->setGeometry(twipsToPixels(GridWidth), top, twipsToPixels(GridWidth), gridHeight);
    // The arrow (7080 to 7935 twips across) straddles the grids' seam at 7695, and the note (6120
    // to 9255) overlaps both grids; both are raised again because setting the grids' geometry
    // comes first.
    m_arrow->setGeometry(twipsRect(7080, 5160, 855, 435));
    m_arrow->raise();
    m_restMessage->setGeometry(twipsRect(6120, 4920, 3135, 1455));
    m_restMessage->raise();
}

} // namespace krm::restore
