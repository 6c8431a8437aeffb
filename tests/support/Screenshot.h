#pragma once
// Saves a picture of a window, rendered offscreen, under the build folder's screenshots/ and prints its path,
// so that a layout can be looked at after the tests.

#include <QString>

class QWidget;

namespace krm::testing {

QString saveScreenshot(QWidget* widget, const QString& name);

// Where a picture of that name goes (the folder is made).
QString screenshotPath(const QString& name);

// Fails the test unless the file at path is a picture of the whole widget as drawn: readable, of the widget's
// size, and not one flat colour (a window that drew nothing).
void expectPictureOfWidget(const QString& path, const QWidget* widget);

} // namespace krm::testing
