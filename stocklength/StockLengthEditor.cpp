#include "stocklength/StockLengthEditor.h"

#include "db/DbError.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"
#include "platform/WinFs.h"
#include "stocklength/CombinationDatabase.h"
#include "stocklength/CombinationStore.h"
#include "stocklength/EditorView.h"

#include <qnamespace.h>

namespace krm::stocklength {
namespace {

const QColor ChosenCaption(0, 0, 255);
const QColor RegisteredCaption(255, 0, 0);

const QString ProgramName = QStringLiteral("Lunder");
const QString RegisterErrorTitle = QStringLiteral("登録エラー");

const QString OverfullTitle = QStringLiteral("表示できない取合せ");

QString fullWidthNumber(int number)
{
    QString text = QString::number(number);
    for (QChar& c : text)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return text;
}

// A diameter that has more stored rows than the row table shows.
struct OverfullDiameter {
    int index;
    int stored;
};

// The diameters of a group whose rows do not all fit on the screen. Throws db::DbError.
std::vector<OverfullDiameter> overfullDiameters(CombinationStore& store, const std::vector<int>& indexes)
{
    std::vector<OverfullDiameter> overfull;
    for (const int index : indexes) {
        const int stored = store.rowCount(diameterOf(index));
        if (stored > RowCapacity)
            overfull.push_back({ index, stored });
    }
    return overfull;
}

// One line per diameter: "　D10：70 件".
QString overfullLines(const std::vector<OverfullDiameter>& overfull)
{
    QString lines;
    for (const OverfullDiameter& diameter : overfull)
        lines += QStringLiteral("　%1：%2 件\r").arg(diameterLabel(diameter.index)).arg(diameter.stored);
    return lines;
}

} // namespace

StockLengthEditor::StockLengthEditor(EditorView& view, MessageBoxes& boxes, EventPumpFactory makePump)
    : m_view(view)
    , m_boxes(boxes)
    , m_makePump(std::move(makePump))
    , m_entry(view, boxes, [this] { return m_registerEnabled; })
{
}

StockLengthEditor::~StockLengthEditor() = default;

bool StockLengthEditor::runAction(const std::function<void(EventPump&)>& body)
{
    if (m_busy)
        return false;
    struct Busy {
        bool& flag;
        explicit Busy(bool& busy)
            : flag(busy)
        {
            flag = true;
        }
        ~Busy() { flag = false; }
    } busy(m_busy);
    const std::unique_ptr<EventPump> pump = m_makePump();
    body(*pump);
    return true;
}

bool StockLengthEditor::claimSingleCopy()
{
    Result<std::shared_ptr<SingleInstance>> lock = SingleInstance::acquire(ProgramName);
    if (!lock) {
        m_boxes.ask(QStringLiteral("先に起動されたプログラムが終了していませんので、起動できません"), MsgButtons::Ok,
            MsgIcon::Critical);
        return false;
    }
    m_singleCopy = *lock;
    return true;
}

bool StockLengthEditor::openTable()
{
    bool opened = false;
    runAction([&](EventPump& pump) {
        const QString path = combinationDbPath();
        // A database that could not be made is reported as missing just below. Whatever stands in the file's
        // place is left alone: the open says what it is.
        if (!winfs::entryExists(path))
            (void)Create_CombinationDatabase(path, m_boxes, pump);
        if (!Open_CombinationDatabase(m_connection, path, m_boxes, pump)) {
            // Something that is there and does not open has had its own message.
            if (winfs::entryExists(path))
                return;
            m_boxes.ask(QStringLiteral("Accessファイル(") + CombinationDbFileName
                    + QStringLiteral(")が見つかりませんでした。\r\r終了します。"),
                MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("データベース･ファイルなし"));
            return;
        }
        // A table that cannot be made ends the program: there would be nothing to read or write. A view in the
        // table's place is said as such, not as the statement that could not make the table.
        if (!Check_TableExists(CombinationTableName, *m_connection)) {
            if (const std::optional<QString> taken = objectInPlaceOfTable(CombinationTableName, *m_connection)) {
                m_boxes.ask(*taken + QStringLiteral("\r\r終了します。"), MsgButtons::Ok, MsgIcon::Critical,
                    QStringLiteral("データベース・エラー"));
                Close_CombinationDatabase(m_connection, pump);
                return;
            }
            if (!Create_CombinationTable(CombinationTableName, *m_connection, m_boxes, pump)) {
                Close_CombinationDatabase(m_connection, pump);
                return;
            }
        }
        m_loaded = LoadedRows();
        // The first row starts at 1, so that a list typed into the empty table is complete from its first row.
        RowTable empty;
        empty.fillFirstLowerBound();
        m_entry.show(empty);
        m_view.showRowTable(true);
        try {
            startGroups(pump);
        } catch (const db::DbError& error) {
            reportReadError(error);
            Close_CombinationDatabase(m_connection, pump);
            return;
        }
        pump.pump();
        opened = true;
    });
    return opened;
}

void StockLengthEditor::startGroups(EventPump& pump)
{
    const std::array<int, DiameterCount + 1> stored = storedGroupsOf(CombinationStore(*m_connection).storedGroups());
    pump.pump();
    m_screenBorders = bordersBetween(stored);
    for (int border = 1; border < DiameterCount; ++border)
        m_view.showBorder(border, m_screenBorders[border]);
    buildGroups(m_screenBorders, pump);
    if (m_groups.groupCount() > 1) {
        m_selectedGroup = 1;
        chooseGroupNow(1, pump);
        m_view.setTableColour(groupColour(1));
    }
}

void StockLengthEditor::buildGroups(const Borders& borders, EventPump& pump)
{
    m_groups = DiameterGroups(borders);
    m_view.showGroups(m_groups);
    pump.pump();
    m_view.focusGroupButton(1);
    pump.pump();
}

void StockLengthEditor::switchBorder(int border)
{
    if (border < 1 || border >= DiameterCount)
        return;
    runAction([&](EventPump& pump) {
        m_screenBorders[border] = !m_screenBorders[border];
        m_view.showBorder(border, m_screenBorders[border]);
        pump.pump();
    });
}

void StockLengthEditor::rebuildGroups()
{
    runAction([&](EventPump& pump) {
        m_view.setBlinking(false);
        pump.pump();
        m_view.showChosenDiameters({});
        buildGroups(m_screenBorders, pump);
        // The old group number may now name other diameters: a group is chosen again before a register.
        m_selectedGroup = 0;
        setRegisterEnabled(false);
        m_boxes.ask(QStringLiteral("グループ分けを変更された場合には、それぞれのグループを\r\r"
                                   "選択して登録処理を実行して下さい。(『登録（F1)』ボタン)"),
            MsgButtons::Ok, MsgIcon::Warning, QString());
    });
}

void StockLengthEditor::chooseGroup(int group)
{
    runAction([&](EventPump& pump) { chooseGroupNow(group, pump); });
}

bool StockLengthEditor::settleChanges(EventPump& pump)
{
    m_rowsChanged = m_loaded.changedIn(m_entry.rows());
    if (!m_rowsChanged)
        return true;
    if (m_boxes.ask(QStringLiteral("取合せが変更されましたが、『登録』処理がなされていません。\r\r"
                                   "『登録』処理を行いますか？"),
            MsgButtons::YesNo, MsgIcon::None, QStringLiteral("登録されていません"))
        == MsgAnswer::Yes) {
        pump.pump();
        registerNow(pump);
        pump.pump();
        return false;
    }
    // Discarded: the stored rows only, nothing typed after them.
    RowTable restored = m_entry.rows();
    m_loaded.showIn(restored);
    m_entry.show(restored);
    m_rowsChanged = false;
    return true;
}

void StockLengthEditor::chooseGroupNow(int group, EventPump& pump)
{
    if (group < 1 || group > m_groups.groupCount())
        return;
    if (!settleChanges(pump))
        return;

    const std::vector<int> diameters = m_groups.diametersOf(group);
    CombinationStore store(*m_connection);
    db::QueryResult records;
    std::vector<OverfullDiameter> overfull;
    try {
        records = store.diameterRecords(diameterOf(diameters.front()));
        overfull = overfullDiameters(store, diameters);
    } catch (const db::DbError& error) {
        // Rows that could not be read are not replaced by the screen's: no group is chosen.
        reportReadError(error);
        m_selectedGroup = 0;
        m_view.setBlinking(false);
        m_view.showChosenDiameters({});
        setRegisterEnabled(false);
        return;
    }
    m_selectedGroup = group;
    m_view.setGroupCaptionColour(group, ChosenCaption);
    m_view.setTableColour(groupColour(group));
    m_view.setBlinking(true);
    pump.pump();
    if (records.isEmpty()) {
        // The rows on the screen stay: a register now writes them into this group.
        m_boxes.ask(fullWidthNumber(group)
                + QStringLiteral("グループは、まだ登録されていません。\r\r"
                                 "『登録(F1)』をクリックすると、画面に表示されている取合せが登録されます。"),
            MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("グループ未登録"));
    } else {
        m_loaded = LoadedRows::fromRecords(records);
        RowTable shown = m_entry.rows();
        m_loaded.showIn(shown);
        m_entry.show(shown);
        m_view.focusRowBox(1, RowField::End);
        pump.pump();
    }
    if (!overfull.empty()) {
        m_boxes.ask(QStringLiteral("取合せが、画面に表示できる %1 件を超えて登録されています。\r\r").arg(RowCapacity)
                + overfullLines(overfull)
                + QStringLiteral("\r%1 件目からの取合せは、表示されていません。").arg(RowCapacity + 1),
            MsgButtons::Ok, MsgIcon::Warning, OverfullTitle);
    }

    DiameterFlags chosen {};
    for (int index = 1; index <= DiameterCount; ++index)
        chosen[index] = m_groups.groupOf(index) == m_selectedGroup;
    m_view.showChosenDiameters(chosen);
    setRegisterEnabled(true);
}

void StockLengthEditor::registerRows()
{
    runAction([&](EventPump& pump) { registerNow(pump); });
}

void StockLengthEditor::registerNow(EventPump& pump)
{
    if (m_selectedGroup == 0) {
        const int buttons = m_groups.groupCount();
        QString text = QStringLiteral("グループ･ボタンがクリックされていません。\r\r");
        if (buttons == 1)
            text += QStringLiteral("グループ･ボタン『１』をクリックして下さい。");
        else if (buttons > 1)
            text += QStringLiteral("グループ･ボタン『１』から『") + fullWidthNumber(buttons)
                + QStringLiteral("』の何れかをクリックして下さい。");
        m_boxes.ask(text, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("グループ選択なし"));
        if (buttons > 0)
            m_view.focusGroupButton(1);
        return;
    }
    if (const std::optional<RowCheckFailure> failure = checkRows(m_entry.rows())) {
        m_boxes.ask(failure->text, MsgButtons::Ok, MsgIcon::Critical, failure->title);
        m_entry.markRefused(failure->row, failure->field);
        return;
    }
    const std::vector<StoredRow> stored = storedRows(m_entry.rows());
    std::vector<int> diameters;
    for (const int index : m_groups.diametersOf(m_selectedGroup))
        diameters.push_back(diameterOf(index));
    // Nothing to write: the stored rows stay as they are.
    if (stored.empty() || diameters.empty()) {
        m_boxes.ask(
            QStringLiteral("登録が出来ませんでした。"), MsgButtons::Ok, MsgIcon::Information, RegisterErrorTitle);
        return;
    }
    CombinationStore store(*m_connection);
    // Rows beyond the screen's were never shown: they go only when the user says so.
    try {
        const std::vector<OverfullDiameter> overfull = overfullDiameters(store, m_groups.diametersOf(m_selectedGroup));
        if (!overfull.empty()
            && m_boxes.ask(
                   QStringLiteral("画面に表示されていない取合せ（%1 件目から）があります。\r\r").arg(RowCapacity + 1)
                       + overfullLines(overfull)
                       + QStringLiteral("\r『登録』を行うと、表示されていない取合せは削除されます。\r\r"
                                        "登録しますか？"),
                   MsgButtons::YesNo, MsgIcon::Warning, OverfullTitle, 1)
                != MsgAnswer::Yes)
            return;
    } catch (const db::DbError& error) {
        reportReadError(error);
        return;
    }
    const RegisterOutcome outcome = store.registerRows(diameters, QString::number(m_selectedGroup), stored, pump);
    if (!outcome.ok()) {
        const QString prefix = outcome.failed == RegisterOutcome::Failed::Delete
            ? QStringLiteral("テーブル削除エラー:")
            : QStringLiteral("テーブル挿入エラー:");
        // The error's own sentence on a line of its own, so that a long one is not broken in a word.
        m_boxes.inform(prefix + QStringLiteral("\r") + outcome.description);
        m_boxes.ask(
            QStringLiteral("登録が出来ませんでした。"), MsgButtons::Ok, MsgIcon::Information, RegisterErrorTitle);
        return;
    }
    try {
        m_loaded = LoadedRows::fromRecords(store.diameterRecords(diameters.back()));
        // The written rows as they are stored now (a stock length of 4.52 went in as 4.5), so that the screen and
        // the loaded rows agree.
        RowTable written = m_entry.rows();
        m_loaded.putBack(written);
        m_entry.show(written);
    } catch (const db::DbError& error) {
        reportReadError(error);
    }
    pump.pump();
    m_rowsChanged = false;
    m_boxes.ask(QString::number(outcome.inserted) + QStringLiteral(" 件の登録が出来ました。"), MsgButtons::Ok,
        MsgIcon::Information, QStringLiteral("登録"));
    m_view.setGroupCaptionColour(m_selectedGroup, RegisteredCaption);
    pump.pump();
}

bool StockLengthEditor::windowKey(int key)
{
    if (key == Qt::Key_F1) {
        if (m_registerEnabled)
            registerRows();
        return true;
    }
    if (key == Qt::Key_Escape) {
        requestExit();
        return true;
    }
    return false;
}

bool StockLengthEditor::requestExit()
{
    bool ends = false;
    runAction([&](EventPump& pump) {
        if (!settleChanges(pump))
            return;
        if (m_boxes.ask(
                QStringLiteral("終了してもいいですか？"), MsgButtons::YesNo, MsgIcon::None, QStringLiteral("終了確認"))
            != MsgAnswer::Yes)
            return;
        Close_CombinationDatabase(m_connection, pump);
        ends = true;
    });
    if (ends)
        m_view.endProgram();
    return ends;
}

void StockLengthEditor::setRegisterEnabled(bool enabled)
{
    m_registerEnabled = enabled;
    m_view.setRegisterEnabled(enabled);
}

void StockLengthEditor::reportReadError(const db::DbError& error)
{
    m_boxes.ask(error.numberedText(), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("データベース・エラー"));
}

} // namespace krm::stocklength
