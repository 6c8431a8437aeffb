#include "tests/support/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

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

void expectPictureOfWidget(const QString& path, const QWidget* widget)
{
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << "no picture in " << path.toStdString();
    EXPECT_EQ(widget->size() * widget->devicePixelRatio(), picture.size()) << path.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height() && colours.size() < 2; y += 4) {
        for (int x = 0; x < picture.width() && colours.size() < 2; x += 4)
            colours.insert(picture.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 1) << "a picture of one colour: " << path.toStdString();
}

} // namespace krm::testing
