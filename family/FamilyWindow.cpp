#include "family/FamilyWindow.h"

#include "db/DbError.h"
#include "family/DriveList.h"
#include "family/ProjectPicker.h"
#include "forms/CommandButton.h"
#include "forms/KeyPreview.h"
#include "forms/Panel3D.h"
#include "forms/UiMetrics.h"
#include "forms/WaitDialog.h"
#include "forms/WindowParts.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

namespace krm {
namespace {

constexpr double TopPanelHeight = 1050;
constexpr double BottomPanelHeight = 1500;

} // namespace

QFont familyControlFont()
{
    return windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true);
}

FamilyWindow::FamilyWindow(const Frame& frame, Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_services(std::move(services))
    , m_boxes(m_services.boxes)
{
    setObjectName(frame.objectName);
    setWindowTitle(frame.title);
    resize(twipsToPixels(frame.designWidth), twipsToPixels(frame.designHeight));

    m_topPanel = new Panel3D(this);
    m_topPanel->setObjectName(QStringLiteral("SSPanel1"));
    m_topPanel->setCaption(frame.caption, windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 27.75, true, true));
    m_bottomPanel = new Panel3D(this);
    m_bottomPanel->setObjectName(QStringLiteral("SSPanel2"));
    m_wait = new WaitDialog(this);

    m_keys = new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return onKey(key); });
    m_keys->setEnabled(false);
}

FamilyWindow::~FamilyWindow() = default;

void FamilyWindow::endProgram()
{
    close();
    emit ended();
}

void FamilyWindow::showAsMainWindow()
{
    m_maximised = true;
    fitFrameToScreen();
    show();
}

void FamilyWindow::fitFrameToScreen()
{
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn) {
        setFixedSize(size());
        return;
    }
    const QRect area = shownOn->availableGeometry();
    // No frame before a window manager has put one around the window, nor without one.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Fitted once for each frame: a window the user then moves stays where it was put.
    if (m_fitted && area == m_fittedArea && frame == m_fittedFrame)
        return;
    m_fitted = true;
    m_fittedArea = area;
    m_fittedFrame = frame;
    setFixedSize(area.size().shrunkBy(frame));
    // The position of a window is that of its frame.
    move(area.topLeft());
}

void FamilyWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_maximised && isVisible())
        fitFrameToScreen();
}

void FamilyWindow::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool FamilyWindow::onWindowKey(int)
{
    return false;
}

bool FamilyWindow::onKey(int key)
{
    if (key == Qt::Key_F1 || key == Qt::Key_Escape) {
        // A run is neither started again nor ended in the middle.
        if (m_running)
            return true;
        if (key == Qt::Key_F1)
            runMainAction();
        else
            endProgram();
        return true;
    }
    return !m_running && onWindowKey(key);
}

bool FamilyWindow::loadProjectGrid(ProjectPicker& picker)
{
    try {
        picker.refresh(m_state.registry());
    } catch (const db::DbError& error) {
        m_boxes.inform(QStringLiteral("データベースを開けません。\r") + error.text());
        return false;
    }
    picker.setupGrid();
    return true;
}

void FamilyWindow::centreAndPreviewKeys()
{
    centerForm(this);
    setKeyPreview(true);
}

void FamilyWindow::setKeyPreview(bool enabled)
{
    m_keys->setEnabled(enabled);
}

void FamilyWindow::runGuarded(const std::function<void(EventPump&)>& body)
{
    if (m_running)
        return;
    m_running = true;
    std::unique_ptr<EventPump> pump = m_services.makeEventPump();
    body(*pump);
    m_running = false;
}

void FamilyWindow::showWait(const QString& firstLine)
{
    m_wait->setFirstLine(firstLine);
    m_wait->showNow();
}

void FamilyWindow::hideWait()
{
    m_wait->hide();
    // The window system may have given the wait window the activation; the main window takes it back.
    if (isVisible())
        activateWindow();
}

void FamilyWindow::addPanelControls(std::initializer_list<PanelControl> controls)
{
    for (const PanelControl& control : controls) {
        QWidget* made = makePanelControl(control);
        made->setObjectName(QString::fromLatin1(control.objectName));
        m_panelControls.push_back({ made, control.place, control.kind == PanelControl::Kind::Label });
        place(m_panelControls.back());
    }
}

QWidget* FamilyWindow::makePanelControl(const PanelControl& control)
{
    switch (control.kind) {
    case PanelControl::Kind::Label:
        return makeLabel(m_bottomPanel, control.text, control.points, control.colour);
    case PanelControl::Kind::DriveList: {
        auto* drives = new DriveList(m_bottomPanel);
        if (control.font == PanelControl::Font::Family)
            drives->setFont(familyControlFont());
        return drives;
    }
    case PanelControl::Kind::NumberBox: {
        auto* box = new NumberBox(control.input, m_bottomPanel);
        box->setFont(familyControlFont());
        return box;
    }
    case PanelControl::Kind::Button: {
        auto* button = new CommandButton(control.text, m_bottomPanel);
        button->setFont(familyControlFont());
        return button;
    }
    }
    qFatal("Unknown kind of panel control");
}

QWidget* FamilyWindow::findPanelControl(const char* objectName) const
{
    const QString name = QString::fromLatin1(objectName);
    for (const PlacedControl& placed : m_panelControls) {
        if (placed.control->objectName() == name)
            return placed.control;
    }
    return nullptr;
}

void FamilyWindow::movePanelControl(QWidget* control, double left, double top)
{
    for (PlacedControl& placed : m_panelControls) {
        if (placed.control == control) {
            placed.place.left = left;
            placed.place.top = top;
            place(placed);
        }
    }
}

void FamilyWindow::place(const PlacedControl& placed)
{
    const PanelPlace& at = placed.place;
    if (!placed.sizedByText) {
        placed.control->setGeometry(twipsRect(at.left, at.top, at.width, at.height));
        return;
    }
    int top = twipsToPixels(at.top);
    if (at.height > 0)
        top += (twipsToPixels(at.height) - placed.control->height()) / 2;
    placed.control->move(twipsToPixels(at.left), top);
}

QRect FamilyWindow::layOutPanels()
{
    const int top = twipsToPixels(TopPanelHeight);
    const int bottom = twipsToPixels(BottomPanelHeight);
    m_topPanel->setGeometry(0, 0, width(), top);
    m_bottomPanel->setGeometry(0, height() - bottom, width(), bottom);
    for (const PlacedControl& placed : m_panelControls)
        place(placed);
    return QRect(0, top, width(), std::max(height() - top - bottom, 0));
}

} // namespace krm
