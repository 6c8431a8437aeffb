#include "family/DriveList.h"

#include "platform/DriveKind.h"
#include "platform/Drives.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QStyle>

namespace krm {
namespace {

// The picture of a drive's kind: the desktop theme's, else the style's standard one.
QIcon driveIcon(DriveKind kind)
{
    QStyle* style = QApplication::style();
    switch (kind) {
    case DriveKind::Floppy:
        return QIcon::fromTheme(QStringLiteral("media-floppy"), style->standardIcon(QStyle::SP_DriveFDIcon));
    case DriveKind::Removable:
        return QIcon::fromTheme(QStringLiteral("drive-removable-media"), style->standardIcon(QStyle::SP_DriveFDIcon));
    case DriveKind::CdRom:
        return QIcon::fromTheme(QStringLiteral("media-optical"), style->standardIcon(QStyle::SP_DriveCDIcon));
    case DriveKind::Fixed:
        break;
    }
    return QIcon::fromTheme(QStringLiteral("drive-harddisk"), style->standardIcon(QStyle::SP_DriveHDIcon));
}

} // namespace

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    for (const QString& entry : Drives::instance().driveList())
        addItem(driveIcon(driveKind(entry.at(0))), entry);
    setDrive(QString(Drives::instance().currentDrive()) + QLatin1Char(':'));
}

void DriveList::setDrive(const QString& drive)
{
    const int index = findText(drive, Qt::MatchFixedString);
    if (index >= 0)
        setCurrentIndex(index);
}

void DriveList::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
        onEnter();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace krm
