/*
 * Runs a cupsd of its own from a temporary folder and drives it with the CUPS command-line tools.
 * start() writes both configuration files, starts the daemon and polls until lpstat reaches it.
 * Every later call goes through run(), which points each tool at the folder's socket by
 * CUPS_SERVER. Queues are added with lpadmin and then disabled, so their jobs stay in the spool,
 * and documents() maps the job numbers that lpstat lists to spool files.
 */
#include "tests/support/PrivateSpooler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace krm::testing {

namespace {

// Truncates the file first; false when it cannot be opened or when fewer bytes were written than
// the text's UTF-8 holds.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateSpooler::PrivateSpooler()
    // A short folder: the socket's path must fit a socket address.
    : m_dir(QStringLiteral("/tmp/krm-cups-XXXXXX"))
{
}

PrivateSpooler::~PrivateSpooler()
{
    // Asks cupsd to end, waits up to 10 seconds, and only then kills it and waits 5 seconds more.
    if (m_daemon) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(10000))
            m_daemon->kill();
        m_daemon->waitForFinished(5000);
    }
}

QString PrivateSpooler::socket() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

QString PrivateSpooler::start(qint64 maxRequestBytes)
{
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), { QStringLiteral("/usr/sbin") });
    // Only /usr/sbin is searched for both programs, not PATH; a missing one gives the reason the
    // test skips with.
    if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin"), { "/usr/sbin" }).isEmpty())
        return QStringLiteral("cupsd and lpadmin are not installed (packages cups-daemon, cups-client)");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString root = m_dir.path();
    // These are the folders that cups-files.conf names below, so they exist before cupsd reads it.
    for (const char* sub : { "state", "cache", "spool", "tmp", "log" })
        QDir(root).mkpath(QString::fromLatin1(sub));
    // Every read, write and execute permission in Qt's set, since cups-files.conf names lp, not
    // the test's user, as the User.
    QFile::setPermissions(root + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
    QString daemonConf
        = QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                         "<Location />\nOrder allow,deny\nAllow all\n</Location>\n")
              .arg(socket());
    // Zero or a negative limit leaves MaxRequestSize out, so cupsd keeps its own limit.
    if (maxRequestBytes > 0)
        daemonConf += QStringLiteral("MaxRequestSize %1\n").arg(maxRequestBytes);
    const QString filesConf = QStringLiteral(
        "ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\nTempDir %1/tmp\n"
        "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
        "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n")
                                  .arg(root);
    if (!writeText(root + QStringLiteral("/cupsd.conf"), daemonConf)
        || !writeText(root + QStringLiteral("/cups-files.conf"), filesConf))
        return QStringLiteral("cannot write the spooler's configuration");

    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so the QProcess holds the daemon itself and can stop it.
    m_daemon->start(cupsd,
        { QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
            root + QStringLiteral("/cups-files.conf") });
    if (!m_daemon->waitForStarted(10000))
        return QStringLiteral("cupsd does not start: ") + m_daemon->errorString();
    QElapsedTimer waited;
    waited.start();
    // Polls every 100 ms for up to 20 seconds. A daemon that has ended returns its merged output
    // as the reason, and success needs both the socket file and an lpstat -r that exits with 0
    // through that socket.
    while (waited.elapsed() < 20000) {
        if (m_daemon->state() != QProcess::Running)
            return QStringLiteral("cupsd ended: ") + QString::fromLocal8Bit(m_daemon->readAll());
        if (QFile::exists(socket()) && run(QStringLiteral("lpstat"), { QStringLiteral("-r") }))
            return QString();
        QThread::msleep(100);
    }
    return QStringLiteral("cupsd does not answer on ") + socket();
}

bool PrivateSpooler::run(const QString& program, const QStringList& arguments, QString* output) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socket());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    // Success is a normal exit with code 0; output is filled even when the tool failed.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// -E enables the queue and lets it accept jobs, and -m raw gives it no driver; cupsdisable runs
// only when lpadmin succeeded.
bool PrivateSpooler::addQueue(const QString& name)
{
    // Stopped, so that every job it takes stays in the queue with its document.
    return run(QStringLiteral("lpadmin"),
               { QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                   QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw") })
        && run(QStringLiteral("cupsdisable"), { name });
}

bool PrivateSpooler::addBorderedQueue(const QString& name, const PaperBorders& borders)
{
    // A driver description of the test's own: the printable area of each paper is its size less the borders
    // (left, bottom, right, top from the lower-left corner), and documents pass its filter untouched.
    struct Paper {
        const char* name;
        double width;
        double height;
    } papers[] = { { "A4", 595.28, 841.89 }, { "A3", 841.89, 1190.55 } };
    QString description = QStringLiteral(
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"BORDERED.PPD\"\n*Manufacturer: \"Test\"\n"
        "*Product: \"(Bordered)\"\n*ModelName: \"Bordered\"\n*ShortNickName: \"Bordered\"\n"
        "*NickName: \"Bordered\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
        "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
        "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n*DefaultResolution: 600dpi\n");
    // PageSize and PageRegion get the same two choices and A4 as default; A4's choice reads
    // *PageSize A4/A4 with <</PageSize[595.28 841.89]>>setpagedevice.
    for (const char* option : { "PageSize", "PageRegion" }) {
        description += QStringLiteral("*OpenUI *%1: PickOne\n*OrderDependency: 10 AnySetup *%1\n*Default%1: A4\n")
                           .arg(QString::fromLatin1(option));
        for (const Paper& paper : papers)
            description += QStringLiteral("*%1 %2/%2: \"<</PageSize[%3 %4]>>setpagedevice\"\n")
                               .arg(QString::fromLatin1(option), QString::fromLatin1(paper.name))
                               .arg(paper.width)
                               .arg(paper.height);
        description += QStringLiteral("*CloseUI: *%1\n").arg(QString::fromLatin1(option));
    }
    description += QStringLiteral("*DefaultImageableArea: A4\n*DefaultPaperDimension: A4\n");
    for (const Paper& paper : papers) {
        // The area reads lower-left x and y, then upper-right x and y: with borders left 12,
        // bottom 24, right 12, top 24, A4 gets 12 24 583.28 817.89.
        description += QStringLiteral("*ImageableArea %1/%1: \"%2 %3 %4 %5\"\n")
                           .arg(QString::fromLatin1(paper.name))
                           .arg(borders.left)
                           .arg(borders.bottom)
                           .arg(paper.width - borders.right)
                           .arg(paper.height - borders.top);
        description += QStringLiteral("*PaperDimension %1/%1: \"%2 %3\"\n")
                           .arg(QString::fromLatin1(paper.name))
                           .arg(paper.width)
                           .arg(paper.height);
    }
    const QString path = m_dir.filePath(name + QStringLiteral(".ppd"));
    return writeText(path, description)
        && run(QStringLiteral("lpadmin"),
            { QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:///dev/null"), QStringLiteral("-P"), path })
        && run(QStringLiteral("cupsdisable"), { name });
}

bool PrivateSpooler::removeQueue(const QString& name)
{
    return run(QStringLiteral("lpadmin"), { QStringLiteral("-x"), name });
}

bool PrivateSpooler::rejectJobs(const QString& name)
{
    return run(QStringLiteral("cupsreject"), { name });
}

QStringList PrivateSpooler::documents(const QString& queue) const
{
    QString listing;
    // -W all lists finished jobs as well as pending ones.
    if (!run(QStringLiteral("lpstat"), { QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue },
            &listing))
        return {};
    QList<int> jobs;
    // Matches lines that start with the escaped queue name, a dash, a number and whitespace, so a
    // line of a queue named Office-2 does not match the queue Office.
    const QRegularExpression job(
        QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(queue)), QRegularExpression::MultilineOption);
    for (auto it = job.globalMatch(listing); it.hasNext();)
        jobs << it.next().captured(1).toInt();
    // Sorted as numbers, so job 9 comes before job 10 and the files come oldest first.
    std::sort(jobs.begin(), jobs.end());
    QStringList files;
    for (int id : jobs)
        files << m_dir.filePath(QStringLiteral("spool/d%1-001").arg(id, 5, 10, QLatin1Char('0')));
    return files;
}

} // namespace krm::testing
