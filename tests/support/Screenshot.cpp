#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace krm::testing {

QString saveScreenshot(QWidget* widget, const QString& name)
{
    QString folder = qEnvironmentVariable("KRM_BINARY_DIR");
    if (folder.isEmpty())
        folder = QDir::currentPath();
    folder += QLatin1String("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QLatin1String(".png");
    widget->grab().save(path);
    std::printf("screenshot: %s\n", qPrintable(path));
    return path;
}

} // namespace krm::testing
