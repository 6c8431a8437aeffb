#include "platform/IniDocument.h"

namespace krm {
namespace {

// The section name of a "[name]" line, or a null string for any other line.
QString sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char(';'));
}

QString unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniDocument IniDocument::parse(const QString& text)
{
    IniDocument document;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    document.m_lines = normalised.split(QLatin1Char('\n'));
    if (!document.m_lines.isEmpty() && document.m_lines.last().isEmpty())
        document.m_lines.removeLast();
    return document;
}

IniDocument::Location IniDocument::locate(const QString& section, const QString& key) const
{
    Location location;
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines.at(i);
        const QString name = sectionName(line);
        if (!name.isNull()) {
            if (inSection)
                break;
            inSection = QString::compare(name, section, Qt::CaseInsensitive) == 0;
            if (inSection)
                location.sectionLine = i;
            continue;
        }
        if (!inSection || isComment(line))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        location.lastEntryLine = i;
        if (location.keyLine < 0 && QString::compare(line.left(equals).trimmed(), key, Qt::CaseInsensitive) == 0)
            location.keyLine = i;
    }
    return location;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const Location location = locate(section, key);
    if (location.keyLine < 0)
        return std::nullopt;
    const QString& line = m_lines.at(location.keyLine);
    return unquote(line.mid(line.indexOf(QLatin1Char('=')) + 1));
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const Location location = locate(section, key);
    if (location.keyLine >= 0) {
        const QString& line = m_lines.at(location.keyLine);
        m_lines[location.keyLine] = line.left(line.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
        return;
    }
    const QString entry = key + QLatin1Char('=') + value;
    if (location.sectionLine >= 0) {
        const qsizetype after = location.lastEntryLine >= 0 ? location.lastEntryLine : location.sectionLine;
        m_lines.insert(after + 1, entry);
        return;
    }
    m_lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
}

QString IniDocument::toText(const QString& lineEnd) const
{
    QString text;
    for (const QString& line : m_lines)
        text += line + lineEnd;
    return text;
}

} // namespace krm
