#include "common/DriveList.h"

#include "platform/Drives.h"

#include <QKeyEvent>

namespace krm {

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    addItems(Drives::instance().driveList());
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
