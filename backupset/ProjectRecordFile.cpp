/*
 * Writes a ProjectRow as one CP932 line of comma-separated values and reads such lines back. On
 * writing, text fields are quoted with inner quotes doubled and number fields go out in decimal.
 * On reading, the bytes are decoded, split into tokens by splitRecord, and then tried against the
 * layouts from 44 values down to 17. The first layout whose leading values all convert to their
 * field types wins. The two public readers differ only in how they fetch the bytes and which name
 * their messages carry.
 */
#include "backupset/ProjectRecordFile.h"

#include "db/JetConversion.h"
#include "platform/Cp932.h"
#include "platform/WinFs.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace krm {
namespace {

// Example: the text a"b is written as "a""b".
QString quoted(const QString& text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// A record value as a number field reads it: an empty value is 0; a fraction is rounded as the old readers
// did; anything else that is no number, or a number outside the field's range, does not fit.
std::optional<qint64> numberOf(const RecordToken& token, FieldType type)
{
    // An unquoted blank value reads as 0, but a quoted empty value "" does not fit a number field,
    // which rejects the layout being tried.
    if (token.text.trimmed().isEmpty())
        return token.quoted ? std::nullopt : std::optional<qint64>(0);
    const std::optional<double> number = db::parseJetNumber(token.text);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // Half-even rounding: 2.5 gives 2 and 3.5 gives 4; the magnitude bound is checked before the
    // cast to qint64.
    const double rounded = db::roundHalfEven(*number);
    if (std::fabs(rounded) > 9.0e15)
        return std::nullopt;
    const auto whole = static_cast<qint64>(rounded);
    if (!fitsField(whole, type))
        return std::nullopt;
    return whole;
}

std::optional<ProjectRow> readAs(const std::vector<RecordToken>& tokens, int count)
{
    // Too few tokens rejects the layout; extra tokens are ignored, so a 44-value line can still be
    // read as 42 values if one of its last two does not fit.
    if (static_cast<int>(tokens.size()) < count)
        return std::nullopt;
    ProjectRow row;
    for (int i = 0; i < count; ++i) {
        const RecordToken& token = tokens.at(static_cast<size_t>(i));
        const FieldType type = recordFields().at(static_cast<size_t>(i)).type;
        // A text field takes the token text as it is, whether or not it was quoted.
        if (type == FieldType::Text) {
            row.setValue(i, db::Value(token.text));
            continue;
        }
        const std::optional<qint64> number = numberOf(token, type);
        if (!number)
            return std::nullopt;
        row.setValue(i, db::Value(*number));
    }
    return row;
}

} // namespace

int valueCount(RecordLayout layout)
{
    switch (layout) {
    case RecordLayout::Values17:
        return 17;
    case RecordLayout::Values18:
        return 18;
    case RecordLayout::Values42:
        return 42;
    case RecordLayout::Values44:
        return 44;
    }
    // Fallback for a value outside the enumeration.
    return 44;
}

Result<QByteArray> encodeProjectRecord(const ProjectRow& row)
{
    QStringList values;
    // All FieldCount fields are written, whatever layout the row was read from.
    for (int i = 0; i < ProjectRow::FieldCount; ++i) {
        const db::Value& value = row.value(i);
        if (recordFields().at(static_cast<size_t>(i)).type == FieldType::Text)
            values << quoted(value.text());
        else
            values << QString::number(value.integer());
    }
    // Values are joined by commas and CR LF is appended before encoding; when encoding fails, the
    // message names the project number.
    const auto bytes = cp932::encode(values.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
    if (!bytes)
        return Status::failure(
            QStringLiteral("工事番号 %1 の工事情報を書き出せません: %2").arg(row.number()).arg(bytes.message()));
    return *bytes;
}

Status writeProjectRecord(const ProjectRow& row, const QString& winPath)
{
    const auto bytes = encodeProjectRecord(row);
    if (!bytes)
        return bytes.status();
    // The encoding is done first, so a row that cannot be encoded never touches the file.
    return winfs::writeFileAtomically(winPath, *bytes);
}

std::vector<RecordToken> splitRecord(const QString& text)
{
    std::vector<RecordToken> tokens;
    tokens.reserve(48);
    qsizetype i = 0;
    const qsizetype size = text.size();
    // Blanks before a value are skipped; if only blanks remain, no token is added.
    while (i < size) {
        while (i < size && text.at(i) == QLatin1Char(' '))
            ++i;
        if (i >= size)
            break;
        RecordToken token;
        if (text.at(i) == QLatin1Char('"')) {
            token.quoted = true;
            ++i;
            // A value without a doubled quote is taken whole; a thousand records are split in one scan.
            const qsizetype close = text.indexOf(QLatin1Char('"'), i);
            // Fast path: when the first quote after the opening one is not doubled, the text up to
            // it is taken whole and i is left on that quote, so the loop below only steps past it.
            // With a doubled quote, the loop copies character by character instead. An opening
            // quote that is never closed makes the loop run to the end of the text, commas and
            // line ends included.
            if (close >= 0 && (close + 1 >= size || text.at(close + 1) != QLatin1Char('"'))) {
                token.text = text.mid(i, close - i);
                i = close;
            }
            while (i < size) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                        token.text += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text += text.at(i++);
            }
            // Anything between the closing quote and the next separator is dropped.
            while (i < size && text.at(i) != QLatin1Char(',') && !isLineEnd(text.at(i)))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < size && text.at(i) != QLatin1Char(',') && !isLineEnd(text.at(i)))
                ++i;
            token.text = text.mid(start, i - start).trimmed();
        }
        tokens.push_back(std::move(token));
        // Example: "1," gives the tokens "1" and an empty one; in "1,,2" the empty middle value
        // comes from the unquoted branch stopping at once.
        if (i < size && text.at(i) == QLatin1Char(',')) {
            ++i;
            // A comma at the very end of a line still closes an empty value.
            if (i >= size || isLineEnd(text.at(i)))
                tokens.push_back(RecordToken {});
        }
        // Line ends are consumed here, so the values of several lines run together into one token
        // list.
        while (i < size && isLineEnd(text.at(i)))
            ++i;
    }
    return tokens;
}

Result<ProjectRecord> parseProjectRecord(const QByteArray& bytes)
{
    const auto text = cp932::decode(bytes);
    if (!text)
        return text.status();
    const std::vector<RecordToken> tokens = splitRecord(*text);
    // The longest layout is tried first, so the most values that read is what is kept.
    for (const RecordLayout layout :
        { RecordLayout::Values44, RecordLayout::Values42, RecordLayout::Values18, RecordLayout::Values17 }) {
        if (std::optional<ProjectRow> row = readAs(tokens, valueCount(layout)))
            return ProjectRecord { *row, layout };
    }
    return Status::failure(QStringLiteral("工事情報ファイルの値が足りないか、読めない値があります。"));
}

namespace {

Result<ProjectRecord> parseRecordOf(const Result<QByteArray>& bytes, const QString& shownName)
{
    if (!bytes)
        return bytes.status();
    const auto record = parseProjectRecord(*bytes);
    // A parse failure is prefixed with the shown name; a read failure is passed on as it is.
    if (!record)
        return Status::failure(QStringLiteral("%1: %2").arg(shownName, record.message()));
    return record;
}

} // namespace

Result<ProjectRecord> readProjectRecord(const QString& winPath)
{
    return parseRecordOf(winfs::readRegularFile(winPath, MaxRecordBytes), winPath);
}

Result<ProjectRecord> readProjectRecordAt(const QString& hostPath, const QString& shownName)
{
    return parseRecordOf(winfs::readRegularHostFile(hostPath, shownName, MaxRecordBytes), shownName);
}

} // namespace krm
