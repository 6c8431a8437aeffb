#pragma once
// Dialog, the window of the specification-set selector: the frame 仕様書 with one option button per named set
// and the OK button, which stores and copies the chosen set and ends the program. Closing the window in any other
// way ends the program without writing anything. The hourglass shows while the load and OK work.

#include "takeoffdb/SpecificationSelector.h"

#include "forms/BusyCursor.h"
#include "platform/Services.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QRadioButton;

namespace krm {
class CommandButton;
} // namespace krm

namespace krm::takeoffdb {

class SevrinWindow : public QWidget {
    Q_OBJECT
public:
    explicit SevrinWindow(Services services, QWidget* parent = nullptr);

    // The load handler: false when the program must end without showing the window.
    bool startUp();
    void showAsMainWindow() { show(); }
    // The click handler of OKButton.
    void confirm();

signals:
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The set of the selected option button, 0 when none is.
    int selectedSet() const;
    void endProgram();

    BusyCursor m_busy;
    SpecificationSelector m_selector;
    QGroupBox* m_frame;
    std::array<QRadioButton*, 6> m_options {};
    CommandButton* m_okButton;
    bool m_ended = false;
};

} // namespace krm::takeoffdb
