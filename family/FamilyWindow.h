#pragma once
// The frame shared by the windows of the backup family (BACKUP2, RESTORE2 and the reset's window): a window
// without minimise button or control box, a top panel with the caption, a bottom panel for the controls and
// the project grid between them; the wait window; the key preview, in which F1 runs the window's main action
// and Esc ends the program; and the guard of a run: while a run is in progress neither key acts, and the run
// gets an event pump that keeps user input out while it lets the window system process events.

#include "office/FamilyStartUp.h"
#include "office/FamilyState.h"
#include "platform/Services.h"

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QCloseEvent;
class QMoveEvent;
class QPushButton;

namespace krm {

class EventPump;
class KeyPreview;
class Panel3D;
class ProjectPicker;
class WaitDialog;

class FamilyWindow : public QWidget, protected StartUpView {
    Q_OBJECT
public:
    struct Frame {
        QString objectName; // "BACKUP2"
        QString title; // the caption of the window
        QString caption; // of the top panel
        double designWidth = 0;
        double designHeight = 0;
    };

    FamilyWindow(const Frame& frame, Services services, QWidget* parent = nullptr);
    ~FamilyWindow() override;

    // The end of the program: closes the window and emits ended().
    void endProgram();
    // Shows the window as the family's main windows open, maximised: the window with the frame that a window
    // manager puts around it covers the whole free area of its screen, and the controls are laid out in the
    // client area inside the frame. The border is fixed (the user cannot resize the window).
    void showAsMainWindow();

    FamilyState& state() { return m_state; }
    const Services& services() const { return m_services; }
    bool isRunning() const { return m_running; }

signals:
    void ended();

protected:
    // What F1 runs.
    virtual void runMainAction() = 0;
    // A window manager frames the window after it is shown and tells its frame by moving the client area.
    void moveEvent(QMoveEvent* event) override;
    // A run is never cut off by a window manager's close button.
    void closeEvent(QCloseEvent* event) override;
    // Window-level keys besides F1 and Esc; true consumes the key.
    virtual bool onWindowKey(int key);

    // Reads the project grid's rows and lays it out; a registry that cannot be read is reported and gives
    // false: the program ends.
    bool loadProjectGrid(ProjectPicker& picker);
    // Centres the window and lets it see every key first.
    void centreAndPreviewKeys() override;
    void setKeyPreview(bool enabled);

    // Runs body as one run: no second run starts inside it, and its pump keeps user input out.
    void runGuarded(const std::function<void(EventPump&)>& body);

    // The wait window; hiding it gives the activation back to this window.
    void showWait(const QString& firstLine);
    void hideWait();

    QPushButton* makeButton(const QString& text, const QString& objectName);
    // Lays out the two panels; gives the area between them.
    QRect layOutPanels();

    Panel3D* bottomPanel() const { return m_bottomPanel; }

    Services m_services;
    MessageBoxes& m_boxes;
    FamilyState m_state;

private:
    bool onKey(int key);
    // Sizes the client area so that the frame known now covers the free area of the screen.
    void fitFrameToScreen();

    Panel3D* m_topPanel;
    Panel3D* m_bottomPanel;
    WaitDialog* m_wait;
    KeyPreview* m_keys;
    bool m_running = false;
    bool m_maximised = false;
    bool m_fitted = false;
    QRect m_fittedArea;
    QMargins m_fittedFrame;
};

// The font of the bottom panel's boxes and buttons.
QFont familyControlFont();

} // namespace krm
