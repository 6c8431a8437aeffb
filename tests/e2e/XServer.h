#pragma once
// End-to-end tests run the built programs in a real X server. XServer starts a private Xvfb for one test (it
// picks a free display itself and reports it) and stops it when it goes; XDriver works that display the way a
// user does, through xdotool: it finds windows by title, gives one the keyboard focus and types keys through
// XTEST. Screenshots come from the x_screenshot tool built beside the tests.
//
// Every wait has a time limit and fails the test when it runs out, so a program that hangs fails its test
// instead of the run.

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace krm::e2e {

class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    // ":12".
    const QString& display() const { return m_display; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_display;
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

private:
    QString xdotool(const QStringList& arguments, bool mustSucceed = true) const;

    QString m_display;
};

} // namespace krm::e2e
