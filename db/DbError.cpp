/*
 * Builds the layer's one error type and renders it in several message forms. Each constructor
 * stores the Jet number, a description (the number's standard text or a text of its own) and a
 * detail, plus SQLite's codes and the statement for engine failures, and composes what() from
 * them. The text methods only format these stored fields. numberedText and numberedTextNaming add
 * namedObject, which pulls a table or column name out of SQLite's message by matching known
 * patterns. isMissingName and isRefusedValue sort numbers into a layout that differs versus a
 * value that was refused.
 */
#include "db/DbError.h"

#include <QRegularExpression>
#include <QStringList>

namespace krm::db {

namespace {

std::string composeWhat(int number, const QString& description, const QString& detail, const QString& statement)
{
    // Empty parts are left out: number 3078 with detail "no such table: 圧接" and statement "SELECT
    // * FROM 圧接" gives "[3078] テーブルが見つかりません。 (no such table: 圧接) in: SELECT * FROM 圧接".
    QString text = QStringLiteral("[%1] %2").arg(number).arg(description);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    if (!statement.isEmpty())
        text += QStringLiteral(" in: %1").arg(statement);
    // toStdString yields the UTF-8 bytes, so what() keeps the Japanese text.
    return text.toStdString();
}

} // namespace

bool DbError::isMissingName() const
{
    return m_number == jet::UnknownName || m_number == jet::TableNotFound || m_number == jet::ItemNotFound;
}

bool DbError::isRefusedValue() const
{
    return m_number == jet::Overflow || m_number == jet::DuplicateKey || m_number == jet::FieldTooSmall
        || m_number == jet::RequiredField || m_number == jet::RuleViolation || m_number == jet::ConversionError;
}

QString DbError::text() const
{
    // Full-width brackets match the Japanese description: 3051 with detail "/data/x.db" gives
    // "データベースファイルを開けません。（/data/x.db）".
    return m_detail.isEmpty() ? m_description : m_description + QStringLiteral("（") + m_detail + QStringLiteral("）");
}

QString DbError::numberedText() const
{
    QString said = m_description;
    // Only 3000 gets the engine's words, since its description says nothing specific; the
    // extracted name is preferred over the whole message.
    if (m_number == jet::Generic && !m_detail.isEmpty()) {
        const QString name = namedObject();
        said += QStringLiteral("（") + (name.isEmpty() ? m_detail : name) + QStringLiteral("）");
    }
    // The carriage return is the line break between the number and the description in the error
    // box.
    return QStringLiteral("エラー番号＝%1\r%2").arg(m_number).arg(said);
}

QString DbError::numberedTextNaming() const
{
    const QString name = namedObject();
    // For 3000, numberedText has already appended the name or the message, so appending it here
    // would say it twice.
    if (name.isEmpty() || m_number == jet::Generic)
        return numberedText(); // a 3000 names it already
    return numberedText() + QStringLiteral("（") + name + QStringLiteral("）");
}

QString DbError::numberedLine() const
{
    return QStringLiteral("エラー番号＝%1 %2").arg(m_number).arg(text());
}

QString DbError::failureOf(const QString& what) const
{
    return QStringLiteral("%1（エラー番号＝%2）: %3").arg(what).arg(m_number).arg(text());
}

QString DbError::readFailureAt(const QString& winPath) const
{
    if (m_number == jet::Locked)
        return QStringLiteral("%1 は他のプログラムが使用中です。").arg(winPath);
    return QStringLiteral("%1: データベースを読み込めません（%2）。").arg(winPath, m_description);
}

QString DbError::namedObject() const
{
    // Refusals of the layer itself keep a path or value in m_detail, not an engine message, so no
    // pattern is tried on them.
    if (m_sqliteCode == 0)
        return {};
    // SQLite's texts for a wrong or refused name; each capture is a table, a column or table.column.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^no such (?:table|column): (.+)$")),
        QRegularExpression(QStringLiteral("^table (.+) has no column named (.+)$")),
        QRegularExpression(QStringLiteral("^(?:NOT NULL|UNIQUE|PRIMARY KEY) constraint failed: (.+)$")),
        QRegularExpression(QStringLiteral("^table (.+) already exists$")),
        QRegularExpression(QStringLiteral("^duplicate column name: (.+)$")),
    };
    // The patterns are anchored at both ends, so the whole message must match; the first pattern
    // that matches decides.
    for (const QRegularExpression& pattern : patterns) {
        const QRegularExpressionMatch match = pattern.match(m_detail);
        if (!match.hasMatch())
            continue;
        QStringList parts;
        // Two captures are joined with a dot: "table 圧接 has no column named D19" gives "圧接.D19",
        // while a constraint message stays one capture, commas and all.
        for (int i = 1; i <= pattern.captureCount(); ++i) {
            QString part = match.captured(i);
            // Only a leading schema prefix is dropped: "main.圧接" becomes "圧接".
            if (part.startsWith(u"main."))
                part.remove(0, 5);
            parts << part;
        }
        return parts.join(QLatin1Char('.'));
    }
    return {};
}

// Any number without a case of its own, 3000 among them, gets the generic text.
QString DbError::standardText(int number)
{
    switch (number) {
    case jet::Overflow:
        return QStringLiteral("オーバーフローしました。");
    case jet::DuplicateKey:
        return QStringLiteral("主キーまたはインデックスの値が重複するため、変更できませんでした。");
    case jet::DiskFull:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case jet::ReadOnly:
        return QStringLiteral("データベースまたはオブジェクトが読み取り専用のため、更新できません。");
    case jet::FileNotFound:
        return QStringLiteral("データベースファイルが見つかりません。");
    case jet::DiskError:
        return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
    case jet::InvalidPath:
        return QStringLiteral("パスが正しくありません。");
    case jet::CorruptDatabase:
        return QStringLiteral("データベースが壊れているため、開けません。");
    case jet::CannotOpen:
        return QStringLiteral("データベースファイルを開けません。");
    case jet::UnknownName:
        return QStringLiteral("フィールド名が見つかりません。");
    case jet::TableNotFound:
        return QStringLiteral("テーブルが見つかりません。");
    case jet::TableExists:
        return QStringLiteral("テーブルは既に存在します。");
    case jet::FieldTooSmall:
        return QStringLiteral("フィールドのサイズが小さすぎるため、データを格納できません。");
    case jet::RecordDeleted:
        return QStringLiteral("レコードは削除されています。");
    case jet::DatabaseExists:
        return QStringLiteral("データベースは既に存在します。");
    case jet::Locked:
        return QStringLiteral("他のユーザーがロックしているため、更新できません。");
    case jet::ItemNotFound:
        return QStringLiteral("指定されたフィールドはこのテーブルにありません。");
    case jet::RequiredField:
        return QStringLiteral("このフィールドには値を入力する必要があります。");
    case jet::RuleViolation:
        return QStringLiteral("入力規則に反する値があるため、変更できませんでした。");
    case jet::UnrecognizedFormat:
        return QStringLiteral("データベースの形式を認識できません。");
    case jet::FieldExists:
        return QStringLiteral("フィールドは既にテーブルに存在します。");
    case jet::ConversionError:
        return QStringLiteral("データ型の変換エラーです。");
    case jet::ObjectClosed:
        return QStringLiteral("データベースは閉じられています。");
    case jet::Interrupted:
        return QStringLiteral("処理に時間がかかりすぎるため、中断しました。");
    default:
        return QStringLiteral("データベースのエラーです。");
    }
}

// standardText is called twice because the base class is built before m_description exists, so
// what() cannot be composed from the member.
DbError::DbError(int number, QString detail)
    : std::runtime_error(composeWhat(number, standardText(number), detail, {}))
    , m_number(number)
    , m_description(standardText(number))
    , m_detail(std::move(detail))
{
}

DbError::DbError(int number, QString description, QString detail)
    : std::runtime_error(composeWhat(number, description, detail, {}))
    , m_number(number)
    , m_description(std::move(description))
    , m_detail(std::move(detail))
{
}

// sqliteCode is kept as given; engineError passes the primary code (code & 0xff) and the full
// extended code separately.
DbError::DbError(int number, int sqliteCode, int extendedCode, QString engineMessage, QString statement)
    : std::runtime_error(composeWhat(number, standardText(number), engineMessage, statement))
    , m_number(number)
    , m_description(standardText(number))
    , m_detail(std::move(engineMessage))
    , m_sqliteCode(sqliteCode)
    , m_extendedCode(extendedCode)
    , m_statement(std::move(statement))
{
}

} // namespace krm::db
