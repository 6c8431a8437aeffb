#include "forms/ProgramSetup.h"

#include "forms/UiMetrics.h"
#include "platform/Drives.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace krm {

void setUpProgram(const QString& programName)
{
    QCoreApplication::setApplicationName(programName);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    installFontSubstitutions();
    // The program's own folder depends on where the executable lies, known only now.
    Drives::instance().reload();
}

} // namespace krm
