#include "tests/support/SampleOfficeCopy.h"

#include "platform/Drives.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace krm::testing {
namespace {

// The folder that holds the template's drive c:, built in this process when no run built it.
Result<QString> templateFolder()
{
    const QString shared = qEnvironmentVariable("KRM_SAMPLE_OFFICE");
    if (!shared.isEmpty() && QFileInfo(shared + QStringLiteral("/c/KRM")).isDir())
        return shared;
    static QTemporaryDir own;
    static Result<QString> built = [&]() -> Result<QString> {
        if (!own.isValid())
            return Status::failure(QStringLiteral("cannot make a folder for the sample office"));
        QDir().mkpath(own.filePath(QStringLiteral("c")));
        ScopedEnvironment environment;
        environment.set("KRM_DRIVES", QStringLiteral("c=") + own.filePath(QStringLiteral("c")));
        environment.set("XDG_CONFIG_HOME", own.filePath(QStringLiteral("config")));
        environment.set("XDG_DATA_HOME", own.filePath(QStringLiteral("data")));
        Drives::instance().reload();
        const sample::OfficeReport report = sample::makeSampleOffice();
        environment.restore();
        Drives::instance().reload();
        if (report.outcome != sample::OfficeReport::Outcome::Made)
            return Status::failure(report.message);
        return own.path();
    }();
    return built;
}

} // namespace

sample::OfficeReport copySampleOffice()
{
    sample::OfficeReport report;
    const auto folder = templateFolder();
    if (!folder) {
        report.message = folder.message();
        return report;
    }
    const QString target = Drives::instance().hostRoot(QLatin1Char('c'));
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(target).toStdString(), error);
    std::filesystem::copy(QFile::encodeName(*folder + QStringLiteral("/c")).toStdString(),
        QFile::encodeName(target).toStdString(), std::filesystem::copy_options::recursive, error);
    if (error) {
        report.message = QStringLiteral("the sample office could not be copied to %1: %2")
                             .arg(target, QString::fromLocal8Bit(error.message().c_str()));
        return report;
    }
    report.outcome = sample::OfficeReport::Outcome::Made;
    return report;
}

} // namespace krm::testing
