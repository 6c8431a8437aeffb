#include "tools/SampleOffice.h"

#include "tools/SampleDrawing.h"
#include "tools/SampleOfficeData.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "fixtures/WoodenDatabaseBuilder.h"
#include "office/OfficePaths.h"
#include "office/SelectedSiteDatabase.h"
#include "platform/Drives.h"
#include "platform/PrivateProfile.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace krm::sample {

namespace {

// One file of the office and how it is written.
struct PlannedFile {
    QString winPath;
    std::function<Status(const QString& winPath)> write;
};

// A database builder run on the host path of a Windows path.
PlannedFile database(const QString& winPath, std::function<void(const QString& hostPath)> build)
{
    return { winPath, [build](const QString& path) {
                const Result<QString> host = winfs::hostPath(path);
                if (!host)
                    return host.status();
                try {
                    build(*host);
                } catch (const db::DbError& error) {
                    return Status::failure(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())));
                }
                return Status::success();
            } };
}

PlannedFile bytes(const QString& winPath, const QByteArray& content)
{
    return { winPath, [content](const QString& path) { return winfs::writeFileAtomically(path, content); } };
}

PlannedFile settingsFile(const QString& winPath)
{
    return { winPath, [](const QString& path) {
                const Status selected = writeSelectedSiteDbName(QStringLiteral("GENBA001.MDB"), path);
                if (!selected)
                    return selected;
                return profile::writeString("自社名", "会社名", companyName(), path);
            } };
}

std::vector<PlannedFile> plan(const QString& drive)
{
    const QString data = drive + dataFolder() + QLatin1Char('\\');
    const QString heimen = drive + QStringLiteral("\\HEIMEN\\DATA\\");
    const QString mokuzo = drive + QStringLiteral("\\KRM\\Mokuzo\\");
    std::vector<PlannedFile> files = {
        database(drive + registryDbPath(), [](const QString& host) { fixtures::buildRegistry(host, registry()); }),
        settingsFile(drive + steelIniPath()),
        database(data + "Kyaku.mdb",
            [](const QString& host) {
                db::Database created = db::Database::create(host);
                fixtures::createCustomerTable(created, customers());
            }),
        database(drive + siteTemplatePath(), [](const QString& host) { fixtures::buildSiteTemplate(host); }),
        // The takeoff template in use and the newer one beside it, waiting for the template converter.
        database(drive + takeoffTemplatePath(),
            [](const QString& host) { fixtures::buildTakeoffDatabase(host, takeoffTemplate()); }),
        database(data + "Compact.mdb",
            [](const QString& host) { fixtures::buildTakeoffDatabase(host, newTakeoffTemplate()); }),
    };
    for (int project : ProjectsWithData) {
        const QString number = QStringLiteral("%1").arg(project, 3, 10, QLatin1Char('0'));
        files.push_back(database(data + "GENBA" + number + ".MDB",
            [project](const QString& host) { fixtures::buildSiteDatabase(host, site(project)); }));
        files.push_back(database(data + "Hiroi" + number + ".mdb",
            [project](const QString& host) { fixtures::buildTakeoffDatabase(host, takeoff(project)); }));
        for (int sheet = 0; sheet < 3; ++sheet)
            files.push_back(
                bytes(data + "GENBA" + number + QStringLiteral("\\%1.bmp").arg(sheet + 1, 4, 10, QLatin1Char('0')),
                    drawingBmp(sheet + project)));
        files.push_back(database(heimen + "HEIMEN3D" + number + ".MDB",
            [project](const QString& host) { fixtures::buildFloorPlanDatabase(host, floorPlan(project)); }));
        for (const char* floor : { "-1", "00", "01", "02" }) {
            const QString name = heimen + "HEIMEN2DataFile" + number + QString::fromLatin1(floor);
            const QByteArray content = "HEIMEN2 " + number.toLatin1() + " " + QByteArray(floor) + "\r\n";
            files.push_back(bytes(name, content));
            if (QByteArray(floor) == "01")
                files.push_back(bytes(name + ".dat", content));
        }
        for (const char* kind : { "MokuzoData", "MokuzoKoji" }) {
            files.push_back(
                database(mokuzo + QString::fromLatin1(kind) + number + ".mdb", [project](const QString& host) {
                    fixtures::buildWoodenDatabase(host, { .projectNumbers = { project } });
                }));
        }
    }
    return files;
}

OfficeReport refused(QString message)
{
    return { OfficeReport::Outcome::Refused, {}, std::move(message) };
}

} // namespace

OfficeReport makeSampleOffice(QChar driveLetter)
{
    const QString drive = QString(driveLetter.toLower()) + u':';
    const QString root = Drives::instance().hostRoot(driveLetter);
    if (root.isEmpty())
        return { OfficeReport::Outcome::Failed, {}, QStringLiteral("drive %1 is not mapped (KRM_DRIVES)").arg(drive) };
    if (!QFileInfo::exists(root) && !QDir().mkpath(root))
        return { OfficeReport::Outcome::Failed, {},
            QStringLiteral("cannot make the folder %1 of drive %2").arg(root, drive) };

    const QString folder = drive + dataFolder();
    const Result<QStringList> present = winfs::list(folder + QStringLiteral("\\*.*"), winfs::Entries::FilesAndFolders);
    if (!present)
        return { OfficeReport::Outcome::Failed, {}, present.message() };
    if (!present->isEmpty())
        return refused(QStringLiteral("%1 already holds %2; the sample office is made only into an empty data folder")
                           .arg(folder, present->join(QStringLiteral(", "))));

    const std::vector<PlannedFile> files = plan(drive);
    for (const PlannedFile& file : files) {
        const Result<QString> host = winfs::hostPath(file.winPath);
        if (host && QFileInfo::exists(*host))
            return refused(QStringLiteral("%1 exists already; nothing was written").arg(file.winPath));
    }

    OfficeReport report;
    for (const PlannedFile& file : files) {
        Status status = winfs::ensureFolder(winpath::parent(file.winPath));
        if (status)
            status = file.write(file.winPath);
        if (!status) {
            report.message = status.message();
            return report;
        }
        report.made << file.winPath;
    }
    report.outcome = OfficeReport::Outcome::Made;
    return report;
}

} // namespace krm::sample
