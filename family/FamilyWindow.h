#pragma once
// The frame shared by the windows of the backup family (BACKUP2, RESTORE2 and the reset's window): a window
// without minimise button or control box, a top panel with the caption, a bottom panel for the controls and
// the project grid between them; the wait window; the key preview, in which F1 runs the window's main action
// and Esc ends the program; and the guard of a run: while a run is in progress neither key acts, and the run
// gets an event pump that keeps user input out while it lets the window system process events.
//
// Each window gives the controls of its bottom panel as one table (PanelControl): the frame makes them, keeps
// them at their places and hands them to the window by their object names.

#include "family/NumberBox.h"
#include "office/FamilyStartUp.h"
#include "office/FamilyState.h"
#include "platform/Services.h"

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QCloseEvent;
class QMoveEvent;

namespace krm {

class EventPump;
class KeyPreview;
class Panel3D;
class ProjectPicker;
class WaitDialog;

// A place in the bottom panel, in twips. A label sizes itself to its text: it stands at left and top or, with a
// height, in the middle of the band from top of that height (the line of the boxes).
struct PanelPlace {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// One control of the bottom panel as the window's design has it. Boxes and buttons take the family's control
// font, and so does a drive list unless it keeps the system's.
struct PanelControl {
    enum class Kind { Label, DriveList, NumberBox, Button };
    enum class Font { Family, System };

    static PanelControl label(
        const char* objectName, const QString& text, PanelPlace place, double points, const QColor& colour = Qt::black)
    {
        return { .kind = Kind::Label,
            .objectName = objectName,
            .text = text,
            .place = place,
            .points = points,
            .colour = colour };
    }
    static PanelControl driveList(const char* objectName, PanelPlace place, Font font = Font::Family)
    {
        return { .kind = Kind::DriveList, .objectName = objectName, .place = place, .font = font };
    }
    static PanelControl numberBox(const char* objectName, NumberBox::Input input, PanelPlace place)
    {
        return { .kind = Kind::NumberBox, .objectName = objectName, .place = place, .input = input };
    }
    static PanelControl button(const char* objectName, const QString& caption, PanelPlace place)
    {
        return { .kind = Kind::Button, .objectName = objectName, .text = caption, .place = place };
    }

    Kind kind;
    const char* objectName;
    QString text = {}; // a label's text, a button's caption
    PanelPlace place;
    double points = 0; // a label's font size
    QColor colour = Qt::black; // a label's
    NumberBox::Input input = NumberBox::Input::DigitsOnly; // a number box's
    Font font = Font::Family; // a drive list's
};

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

    // Makes the bottom panel's controls, in the table's order, and puts them at their places.
    void addPanelControls(std::initializer_list<PanelControl> controls);
    // A control of the table by its object name; one that is not there, or of another type, ends the program.
    template <typename Control> Control* panelControl(const char* objectName) const
    {
        auto* control = qobject_cast<Control*>(findPanelControl(objectName));
        if (!control)
            qFatal("No control %s of that type in the bottom panel", objectName);
        return control;
    }
    // Gives a control of the table another place (left and top, in twips), kept from now on.
    void movePanelControl(QWidget* control, double left, double top);
    // Lays out the two panels and the controls of the bottom one; gives the area between the panels.
    QRect layOutPanels();

    Panel3D* bottomPanel() const { return m_bottomPanel; }

    Services m_services;
    MessageBoxes& m_boxes;
    FamilyState m_state;

private:
    struct PlacedControl {
        QWidget* control;
        PanelPlace place;
        bool sizedByText; // a label
    };

    bool onKey(int key);
    // Sizes the client area so that the frame known now covers the free area of the screen.
    void fitFrameToScreen();
    QWidget* makePanelControl(const PanelControl& control);
    QWidget* findPanelControl(const char* objectName) const;
    static void place(const PlacedControl& placed);

    Panel3D* m_topPanel;
    Panel3D* m_bottomPanel;
    std::vector<PlacedControl> m_panelControls;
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
