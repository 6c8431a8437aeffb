#include "platform/WorkNames.h"

#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace krm::worknames {
namespace {

const QRegularExpression& pattern()
{
    static const QRegularExpression expression(QStringLiteral("^\\.(.+)~([0-9]{1,10})-[0-9a-f]{16}\\.([a-z]{3})$"),
        QRegularExpression::DotMatchesEverythingOption);
    return expression;
}

QString systemMessage(int error)
{
    return systemErrorText(error);
}

// A killed program whose parent has not collected it yet: its number is still taken, but it runs no more.
bool isZombie(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the name may hold blanks and brackets, the state follows the last bracket.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
}

} // namespace

QString make(const QString& baseName, const QString& tag)
{
    return QStringLiteral(".%1~%2-%3.%4")
        .arg(baseName.left(100))
        .arg(static_cast<qint64>(::getpid()))
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
        .arg(tag);
}

bool isWorkName(const QString& name, const QString& tag)
{
    const QRegularExpressionMatch match = pattern().match(name);
    return match.hasMatch() && (tag.isEmpty() || match.captured(3) == tag);
}

bool isWorkNameOf(const QString& name, const QString& baseName, const QString& tag)
{
    const QRegularExpressionMatch match = pattern().match(name);
    return match.hasMatch() && match.captured(3) == tag
        && QString::compare(match.captured(1), baseName.left(100), Qt::CaseInsensitive) == 0;
}

QString baseOf(const QString& name)
{
    const QRegularExpressionMatch match = pattern().match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString tagOf(const QString& name)
{
    const QRegularExpressionMatch match = pattern().match(name);
    return match.hasMatch() ? match.captured(3) : QString();
}

bool isLeftOver(const QString& name)
{
    const QRegularExpressionMatch match = pattern().match(name);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const qint64 pid = match.captured(2).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > 0x7fffffff)
        return true;
    if (pid == ::getpid())
        return false;
    // A process that exists but belongs to someone else still counts as running.
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return errno == ESRCH;
    return isZombie(pid);
}

namespace {

// By the bytes of each name, as the directory gives them: a name that is no UTF-8 (written by another system)
// would not come back to the same bytes through a QString. 0, or the error of the first entry that stayed.
int removeTreeBytes(const QByteArray& path)
{
    struct stat info { };
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.constData()) == 0 ? 0 : errno;
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return errno;
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    for (const QByteArray& name : names) {
        if (const int error = removeTreeBytes(path + '/' + name); error != 0)
            return error;
    }
    return ::rmdir(path.constData()) == 0 ? 0 : errno;
}

} // namespace

Status removeTree(const QString& hostFolder, const QString& shownName)
{
    // The failure names the folder being removed, which the user can find, and not an entry deep inside it,
    // whose name may not even be readable.
    if (const int error = removeTreeBytes(QFile::encodeName(hostFolder)); error != 0)
        return Status::failure(
            QStringLiteral("%1: %2").arg(shownName.isEmpty() ? hostFolder : shownName, systemMessage(error)));
    return Status::success();
}

Result<int> removeLeftOvers(const QString& hostFolder)
{
    // A link is never a work name of ours: links are left alone.
    const QStringList names
        = QDir(hostFolder)
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    int removed = 0;
    for (const QString& name : names) {
        if (!isLeftOver(name))
            continue;
        if (Status status = removeTree(hostFolder + QLatin1Char('/') + name); !status)
            return status;
        ++removed;
    }
    return removed;
}

Result<int> removeLeftOverFiles(const QString& hostFolder, const QString& tag)
{
    const QStringList names = QDir(hostFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    int removed = 0;
    for (const QString& name : names) {
        if (!isWorkName(name, tag) || !isLeftOver(name))
            continue;
        const QString path = hostFolder + QLatin1Char('/') + name;
        struct stat info { };
        // Listed as a file, but what is there now decides: never a folder or a link that took the name since.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            return Status::failure(QStringLiteral("%1: %2").arg(path, systemMessage(errno)));
        ++removed;
    }
    return removed;
}

} // namespace krm::worknames
