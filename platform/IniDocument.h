#pragma once
// The lines of an INI file, read and changed as the Windows private-profile calls do: sections and keys
// matched without regard to case, values trimmed and stripped of one pair of enclosing quotes, and a write
// that replaces the key's line in place (or adds the key or section) while every other line stays as it was.
// Text only: the callers choose the encoding and line ends.

#include <QString>
#include <QStringList>

#include <optional>

namespace krm {

class IniDocument {
public:
    IniDocument() = default;
    // Lines may end in CR LF or LF.
    static IniDocument parse(const QString& text);

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    // The lines joined with lineEnd after each line.
    QString toText(const QString& lineEnd) const;

private:
    struct Location {
        qsizetype sectionLine = -1;
        qsizetype keyLine = -1;
        qsizetype lastEntryLine = -1;
    };
    Location locate(const QString& section, const QString& key) const;

    QStringList m_lines;
};

} // namespace krm
