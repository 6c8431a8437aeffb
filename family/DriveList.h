#pragma once
// The drive list of the backup family's windows: the mapped drives ("a:", "c:", "d:"), each with the picture of
// its kind (floppy, hard disk, removable, CD), the current drive chosen at start. Enter gives the focus to the owner's
// next field; a change of drive does nothing (the drive is read only when a run starts).

#include <QComboBox>

#include <functional>

namespace krm {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // The entry as the programs read it ("d:").
    QString drive() const { return currentText(); }
    void setDrive(const QString& drive);

    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace krm
