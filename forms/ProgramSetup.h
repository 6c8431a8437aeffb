#pragma once
// What every program does once its QApplication exists: its title (the deliverable's name, shown by message
// boxes without a title of their own), the Japanese texts of Qt's standard dialogs, and the font substitutions.

#include <QString>

namespace krm {

void setUpProgram(const QString& programName);

} // namespace krm
