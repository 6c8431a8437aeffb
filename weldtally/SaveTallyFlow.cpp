/*
 * Saves the session's grid under a typed name. It checks the name, confirms each overwrite and the
 * save itself, writes through saveTally, and reports each result in a message box. The view is its
 * only path back to the dialog: each refusal resets the name box in its own way and returns false.
 * Success clears the session's valuesChanged.
 */
#include "weldtally/SaveTallyFlow.h"

#include "weldtally/TallySession.h"

#include "db/DbError.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

namespace krm::weldtally {

SaveTallyFlow::SaveTallyFlow(TallySession& session, MessageBoxes& boxes, const Clock& clock)
    : m_session(session)
    , m_boxes(boxes)
    , m_clock(clock)
    , m_entries(listSavedTallies(session.site()))
{
}

QString SaveTallyFlow::proposedName() const
{
    const QDateTime now = m_clock.now();
    return formatSaveDate(now) + QStringLiteral("  ") + formatSaveTime(now);
}

bool SaveTallyFlow::save(SaveTallyView& view, const MemoLines& memos)
{
    // One reading of the clock gives both the date and the time stamp, so the name row and all
    // grid rows share one key.
    const TimeStamps stamps = TimeStamps::of(m_clock.now());
    const QString text = view.nameText();
    // The length is checked on the text as typed, before trimming, so leading and trailing blanks
    // count towards the 40.
    if (isTooLongName(text)) {
        showTooLongName(m_boxes);
        view.setNameText(QString());
        view.focusName(false);
        return false;
    }
    if (text.isEmpty()) {
        m_boxes.ask(QStringLiteral("何も入力されていません\r名前を入力してください"), MsgButtons::Ok, MsgIcon::None,
            QStringLiteral("入力確認"));
        view.focusName(false);
        return false;
    }
    const QString name = trimHalfWidthBlanks(text);

    TallyToSave tally { stamps, name, std::nullopt, std::nullopt, {} };
    // Each listed entry of the same name is asked about on its own. A Yes adds its key to
    // replacing; the first No or Cancel returns before anything is written, even after earlier Yes
    // answers.
    for (const SavedTallyEntry& entry : m_entries) {
        if (entry.name != name)
            continue;
        MessageBox overwrite { QStringLiteral("同じ名前があります\r前のデータを削除して上書きしますか?"),
            MsgButtons::YesNoCancel, MsgIcon::None, QStringLiteral("同じファイルがあります") };
        const MsgAnswer answer = m_boxes.show(overwrite);
        if (answer == MsgAnswer::Cancel) {
            view.clearListSelection();
            view.focusName(false);
            view.setNameText(QString());
            return false;
        }
        if (answer == MsgAnswer::No) {
            view.clearListSelection();
            view.setNameText(QStringLiteral("違う名前を入力してください"));
            view.focusName(true);
            return false;
        }
        tally.replacing.push_back(entry.key);
    }

    if (m_boxes.ask(QStringLiteral("[ %1 ] を保存しますか？").arg(name), MsgButtons::YesNo, MsgIcon::Question,
            QStringLiteral("保存確認"), 1)
        != MsgAnswer::Yes) {
        view.focusName(false);
        view.setNameText(QString());
        return false;
    }
    // Memos are trimmed of half-width blanks; a memo left empty stays nullopt and is saved as
    // Null.
    if (view.memosChecked()) {
        const QString memo1 = trimHalfWidthBlanks(memos.memo1);
        const QString memo2 = trimHalfWidthBlanks(memos.memo2);
        if (!memo1.isEmpty())
            tally.memo1 = memo1;
        if (!memo2.isEmpty())
            tally.memo2 = memo2;
    }
    // saveTally runs in one transaction, so on a DbError no tally changes and the dialog stays
    // open.
    try {
        saveTally(m_session.site(), tally, m_session.grid);
    } catch (const db::DbError& error) {
        m_boxes.inform(error.numberedTextNaming());
        return false;
    }
    m_boxes.inform(QStringLiteral(" 保存名　[ %1 ] で登録しました").arg(name), QStringLiteral("保存終了"));
    m_session.valuesChanged = false;
    return true;
}

QString formatSaveDate(const QDateTime& moment)
{
    const TimeStamps stamps = TimeStamps::of(moment);
    // Takes the first four characters of the stamp's date, then two more and two more, each
    // followed by its unit and a full-width blank at the end.
    return stamps.date.left(4) + QStringLiteral("年") + stamps.date.mid(4, 2) + QStringLiteral("月")
        + stamps.date.mid(6, 2) + QStringLiteral("日　");
}

QString formatSaveTime(const QDateTime& moment)
{
    const TimeStamps stamps = TimeStamps::of(moment);
    return stamps.time.left(2) + QStringLiteral("時") + stamps.time.mid(2, 2) + QStringLiteral("分")
        + stamps.time.mid(4, 2) + QStringLiteral("秒");
}

std::optional<QString> refusedCharacterWarning(QChar typed)
{
    // The characters , ! " # & % ; : * | $ ' are refused; any other character gives nullopt.
    if (!QStringLiteral(",!\"#&%;:*|$'").contains(typed))
        return std::nullopt;
    return QStringLiteral("「 %1 」は使えません。他の文字に変えてください").arg(typed);
}

bool isTooLongName(const QString& name)
{
    // toUcs4 counts code points, so a character outside the BMP counts once: 40 characters pass
    // and 41 are refused.
    return name.toUcs4().size() > 40;
}

void showTooLongName(MessageBoxes& boxes)
{
    boxes.ask(QStringLiteral("名前が長すぎます\r全角４０文字までとしてください"), MsgButtons::Ok, MsgIcon::Critical,
        QStringLiteral("名前が長すぎます"));
}

} // namespace krm::weldtally
