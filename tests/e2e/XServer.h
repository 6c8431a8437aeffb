#pragma once
// End-to-end tests run the built programs in a real X server. XServer starts a private Xvfb for one test (it
// picks a free display itself and reports it) and stops it when it goes; XDriver works that display the way a
// user does, through xdotool: it finds windows by title, gives one the keyboard focus and types keys through
// XTEST. Screenshots come from the x_screenshot tool built beside the tests.
//
// A test runs under a window manager (openbox, started in its own X server, as a user's desktop has one) when
// it asks for one, or when the environment says so for every test that leaves the choice to it:
// KRM_E2E_WINDOW_MANAGER=openbox. CTest runs some tests a second time that way (tests/e2e/CMakeLists.txt).
//
// Every wait has a time limit and fails the test when it runs out, so a program that hangs fails its test
// instead of the run.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

namespace krm::e2e {

enum class WindowManager { None, Openbox };

// KRM_E2E_WINDOW_MANAGER: "openbox", or none when unset or empty.
WindowManager windowManagerFromEnvironment();
const char* toString(WindowManager windowManager);

class XServer {
public:
    explicit XServer(WindowManager windowManager = windowManagerFromEnvironment());
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The server is up, and so is the window manager when one was asked for.
    bool isRunning() const { return !m_display.isEmpty(); }
    // ":12".
    const QString& display() const { return m_display; }
    WindowManager windowManager() const { return m_windowManager; }

private:
    bool startWindowManager();
    void stop(QProcess& process);

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QProcess> m_managerProcess;
    WindowManager m_windowManager;
    QString m_display;
};

// Text on the clipboard of an X server, served by a helper process (x_clipboard --hold) for as long as this
// lives, or until another program takes the clipboard.
class HeldClipboard {
public:
    HeldClipboard(const QString& display, const QString& text);
    ~HeldClipboard();
    HeldClipboard(const HeldClipboard&) = delete;
    HeldClipboard& operator=(const HeldClipboard&) = delete;

private:
    std::unique_ptr<QProcess> m_process;
};

class XDriver {
public:
    explicit XDriver(QString display);

    // The visible windows of a process whose title matches the regular expression (whole title: "^...$").
    QStringList windows(qint64 pid, const QString& titlePattern) const;
    // The first such window to show up that is not one of `except`; empty (and a test failure) on timeout.
    QString waitForWindow(
        qint64 pid, const QString& titlePattern, const QStringList& except = {}, int timeoutMs = 60000) const;
    // Waits until the window is no longer visible; false (and a test failure) on timeout.
    bool waitUntilGone(const QString& window, int timeoutMs = 60000) const;

    // Gives the window the keyboard focus, then presses the keys (xdotool names: "Return", "F1", "y").
    void keys(const QString& window, const QStringList& keys) const;
    // Gives the window the keyboard focus, then types the text.
    void type(const QString& window, const QString& text) const;
    // Puts each character on a key of its own in the server's keyboard map, so that typing it later needs no
    // change of the map (xdotool changes it for a character that no key has, and a program busy at that moment
    // reads the key under the map as it is by then, losing the character). Call before the program starts.
    void bindCharacters(const QString& characters) const;
    // Puts the text on the clipboard and presses the paste key (Ctrl+V) in the window. The program reads the
    // clipboard while it handles the key: keep the result until it has shown that it did (its next box).
    [[nodiscard]] std::unique_ptr<HeldClipboard> paste(const QString& window, const QString& text) const;
    // Turns the mouse wheel over a point of the window (its own coordinates) by notches, negative towards the
    // user (the view moves down).
    void wheel(const QString& window, int x, int y, int notches) const;

    // Answers a box that is showing with the keys and waits until it is gone.
    void answer(const QString& box, const QStringList& keys, const QString& screenshotName = QString()) const;
    // A box of the program: waits for it, optionally saves a screenshot, answers it with the keys and waits
    // until it is gone. Gives the box's window.
    QString answerBox(qint64 pid, const QString& titlePattern, const QStringList& answer,
        const QString& screenshotName = QString()) const;

    // The text of a box that is showing, as its copy key (Ctrl+C) puts it on the clipboard: title, text and
    // buttons between lines of dashes. The box stays open.
    QString boxText(const QString& box) const;
    // A box of the program: waits for it, reads its text, answers it with the keys and waits until it is gone.
    QString readAndAnswerBox(qint64 pid, const QString& titlePattern, const QStringList& answer) const;
    // Saves a picture of the window (or the whole screen) under the build folder's screenshots/ and prints
    // its path.
    QString screenshot(const QString& window, const QString& name) const;
    // A picture of the window once the program has drawn it: screenshots are taken until one that `drawn`
    // accepts is the same as the one before it (the program has stopped painting). Gives the last picture taken
    // (and a test failure) when none settles within the time.
    QImage settledPicture(const QString& window, const QString& name, const std::function<bool(const QImage&)>& drawn,
        int timeoutMs = 20000) const;

    // Where the window's client area lies on the screen, and its frame: the client area with the borders and
    // title bar a window manager put around it (none without one). Empty (and a test failure) when unknown.
    QRect clientGeometry(const QString& window) const;
    QRect frameGeometry(const QString& window) const;
    QRect screenGeometry() const;
    // What a window manager lets the user do with the window (_NET_WM_ALLOWED_ACTIONS: "_NET_WM_ACTION_CLOSE",
    // ...); empty without one.
    QStringList allowedActions(const QString& window) const;

private:
    QString xdotool(const QStringList& arguments, bool mustSucceed = true) const;
    // xwininfo or xprop of x11-utils.
    QString x11Utility(const QString& program, const QStringList& arguments) const;

    QString m_display;
};

} // namespace krm::e2e
