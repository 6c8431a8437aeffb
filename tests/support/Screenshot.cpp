#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace krm::testing {

QString screenshotPath(const QString& name)
{
    QString folder = qEnvironmentVariable("KRM_BINARY_DIR");
    if (folder.isEmpty())
        folder = QDir::currentPath();
    folder += QLatin1String("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QLatin1String(".png");
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    const QString path = screenshotPath(name);
    widget->grab().save(path);
    std::printf("screenshot: %s\n", qPrintable(path));
    return path;
}

} // namespace krm::testing
