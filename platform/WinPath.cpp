#include "platform/WinPath.h"

namespace krm::winpath {

SplitPath split(const QString& path)
{
    SplitPath parts;
    QString rest = path;
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':') && rest.at(0).isLetter() && rest.at(0).unicode() < 128) {
        parts.drive = rest.at(0).toLower();
        rest = rest.mid(2);
    }
    parts.rooted = !rest.isEmpty() && (rest.at(0) == QLatin1Char('\\') || rest.at(0) == QLatin1Char('/'));
    QString component;
    for (const QChar c : rest) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/')) {
            if (!component.isEmpty())
                parts.components << component;
            component.clear();
        } else {
            component += c;
        }
    }
    if (!component.isEmpty())
        parts.components << component;
    return parts;
}

QStringList normalise(const QStringList& components)
{
    QStringList out;
    for (const QString& component : components) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out << component;
    }
    return out;
}

QString join(QChar drive, const QStringList& components)
{
    return QString(drive) + QLatin1String(":\\") + components.join(QLatin1Char('\\'));
}

QString fileName(const QString& path)
{
    const SplitPath parts = split(path);
    return parts.components.isEmpty() ? QString() : parts.components.last();
}

QString parent(const QString& path)
{
    qsizetype cut = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path.at(i) == QLatin1Char('\\') || path.at(i) == QLatin1Char('/')) {
            cut = i;
            break;
        }
    }
    if (cut < 0)
        return (path.size() >= 2 && path.at(1) == QLatin1Char(':')) ? path.left(2) : QString();
    // Keep the root's own separator: the parent of "\KRM" is "\".
    const bool atRoot = cut == 0 || (cut == 2 && path.at(1) == QLatin1Char(':'));
    return path.left(atRoot ? cut + 1 : cut);
}

QString append(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    const QChar last = folder.at(folder.size() - 1);
    if (last == QLatin1Char('\\') || last == QLatin1Char('/') || (folder.size() == 2 && last == QLatin1Char(':')))
        return folder + name;
    return folder + QLatin1Char('\\') + name;
}

namespace {

bool hasRefusedCharacter(const QString& name, const QString& refused)
{
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127 || refused.contains(c))
            return true;
    }
    return false;
}

} // namespace

bool isValidName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !hasRefusedCharacter(name, QStringLiteral("\\/:*?\"<>|"));
}

bool isValidPattern(const QString& pattern)
{
    if (pattern.isEmpty() || pattern == QLatin1String(".") || pattern == QLatin1String(".."))
        return false;
    return !hasRefusedCharacter(pattern, QStringLiteral("\\/:\"<>|"));
}

} // namespace krm::winpath
