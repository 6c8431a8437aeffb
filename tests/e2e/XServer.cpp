/*
 * Drives an X server for the tests by running outside programs, each with DISPLAY set to the
 * server's display: Xvfb, openbox, xdotool, xprop, xwininfo, xmodmap, and the tests' own
 * x_clipboard and x_screenshot helpers. XServer starts Xvfb and learns the display number from its
 * output. When a window manager is asked for, the display is kept only once that manager has
 * announced itself. XDriver finds windows by process and title, sends keys, text and wheel turns,
 * reads boxes through the clipboard, and parses geometry from the tools' text reports. Its waits
 * poll and report failures through gtest instead of throwing.
 */
#include "tests/e2e/XServer.h"

#include "tests/support/Screenshot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace krm::e2e {
namespace {

// The step of every polling loop and the pause after each key and wheel turn; some waits use
// multiples of it.
constexpr int PollMs = 50;

QProcessEnvironment withDisplay(const QString& display)
{
    // Only DISPLAY is replaced, so each tool inherits everything else in the test's environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

// Runs one of the X tools on the display and gives its standard output.
QString runTool(const QString& display, const QString& program, const QStringList& arguments, bool mustSucceed)
{
    QProcess process;
    process.setProcessEnvironment(withDisplay(display));
    process.start(program, arguments);
    const std::string command = (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString();
    // A tool that hangs is killed after 20 s and yields an empty string, so callers parsing its
    // output see nothing rather than blocking.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << command << " does not end";
        return QString();
    }
    // Callers pass mustSucceed false where a non-zero exit is an expected answer, as the window
    // searches and the xprop poll do. The output is returned either way.
    if (mustSucceed && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        ADD_FAILURE() << command << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The numbers after "NAME:" in xwininfo's report.
int xwininfoValue(const QString& report, const QString& name)
{
    // The name is escaped, so its dashes and spaces match literally. The first match in the report
    // wins, so "Width:  1280" gives 1280, and a missing field reads as 0.
    const QRegularExpressionMatch match
        = QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)")).match(report);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QRect xwininfoGeometry(const QString& report)
{
    // A missing Width or Height makes an empty rectangle, which clientGeometry reports as a
    // failure.
    return QRect(xwininfoValue(report, QStringLiteral("Absolute upper-left X")),
        xwininfoValue(report, QStringLiteral("Absolute upper-left Y")), xwininfoValue(report, QStringLiteral("Width")),
        xwininfoValue(report, QStringLiteral("Height")));
}

} // namespace

WindowManager windowManagerFromEnvironment()
{
    // An unset or empty variable selects no window manager. An unknown name fails the test but
    // still runs with none, so the remaining checks go on.
    const QString name = qEnvironmentVariable("KRM_E2E_WINDOW_MANAGER");
    if (name.isEmpty())
        return WindowManager::None;
    if (name == QLatin1String("openbox"))
        return WindowManager::Openbox;
    ADD_FAILURE() << "KRM_E2E_WINDOW_MANAGER names no window manager the tests know: " << name.toStdString();
    return WindowManager::None;
}

const char* toString(WindowManager windowManager)
{
    return windowManager == WindowManager::Openbox ? "openbox" : "none";
}

XServer::XServer(WindowManager windowManager)
    : m_process(std::make_unique<QProcess>())
    , m_windowManager(windowManager)
{
    // -displayfd 1: the server takes the first free display and writes its number on standard output.
    m_process->start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset") });
    // m_display stays empty when Xvfb does not start or names no display.
    if (!m_process->waitForStarted(10000)) {
        ADD_FAILURE() << "Xvfb does not start: " << m_process->errorString().toStdString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    // Reads until a whole line has arrived, Xvfb has exited, or 20 s have passed, appending each
    // chunk because the number may come in pieces: "5\n" gives the display ":5".
    while (!out.contains('\n') && timer.elapsed() < 20000) {
        m_process->waitForReadyRead(PollMs * 4);
        out += m_process->readAllStandardOutput();
        if (m_process->state() != QProcess::Running)
            break;
    }
    const QByteArray number = out.trimmed();
    if (number.isEmpty()) {
        ADD_FAILURE() << "Xvfb gives no display: " << m_process->readAllStandardError().toStdString();
        return;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    // A window manager that does not take over clears the display, so the server counts as
    // unusable rather than running unmanaged.
    if (m_windowManager != WindowManager::None && !startWindowManager())
        m_display.clear();
}

bool XServer::startWindowManager()
{
    m_managerProcess = std::make_unique<QProcess>();
    m_managerProcess->setProcessEnvironment(withDisplay(m_display));
    // It says that it has no menu file; nothing it says is of interest.
    m_managerProcess->setStandardOutputFile(QProcess::nullDevice());
    m_managerProcess->setStandardErrorFile(QProcess::nullDevice());
    m_managerProcess->start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    if (!m_managerProcess->waitForStarted(10000)) {
        ADD_FAILURE() << "openbox does not start: " << m_managerProcess->errorString().toStdString();
        return false;
    }
    // It manages the windows once it has announced itself on the root window.
    QElapsedTimer timer;
    timer.start();
    // The loop ends early if openbox exits. xprop's report names a window id only once the root
    // window's check property is set.
    while (timer.elapsed() < 20000 && m_managerProcess->state() == QProcess::Running) {
        const QString check = runTool(m_display, QStringLiteral("xprop"),
            { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") }, false);
        if (check.contains(QStringLiteral("window id")))
            return true;
        QThread::msleep(PollMs);
    }
    ADD_FAILURE() << "openbox does not take over the display " << m_display.toStdString();
    return false;
}

// A process that is not running is left alone; otherwise it is asked to end and killed if it has
// not ended after 5 s.
void XServer::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

XServer::~XServer()
{
    // The window manager is stopped first, while the server it is connected to still runs.
    if (m_managerProcess)
        stop(*m_managerProcess);
    stop(*m_process);
}

XDriver::XDriver(QString display)
    : m_display(std::move(display))
{
}

QString XDriver::xdotool(const QStringList& arguments, bool mustSucceed) const
{
    return runTool(m_display, QStringLiteral("xdotool"), arguments, mustSucceed);
}

QString XDriver::x11Utility(const QString& program, const QStringList& arguments) const
{
    return runTool(m_display, program, arguments, true);
}

QStringList XDriver::windows(qint64 pid, const QString& titlePattern) const
{
    // --onlyvisible leaves unmapped windows out, and --all requires both the pid and the title
    // pattern to match. The output has one window id per line.
    const QString out
        = xdotool({ QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), titlePattern },
            false);
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Returns the first matching window not in except, so a caller can wait for a second window with
// the same title. On timeout it fails and returns an empty string, which keys, type, wheel and
// answer then ignore.
QString XDriver::waitForWindow(qint64 pid, const QString& titlePattern, const QStringList& except, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        for (const QString& window : windows(pid, titlePattern)) {
            if (!except.contains(window))
                return window;
        }
        QThread::msleep(PollMs);
    }
    ADD_FAILURE() << "no window titled " << titlePattern.toStdString() << " within " << timeoutMs << " ms";
    return QString();
}

bool XDriver::waitUntilGone(const QString& window, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        const QString out = xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral(".*") },
            false);
        // Looks among all visible windows, not only the program's, so the wait also ends once the
        // window is unmapped or destroyed.
        if (!out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).contains(window))
            return true;
        QThread::msleep(PollMs);
    }
    ADD_FAILURE() << "window " << window.toStdString() << " still shown after " << timeoutMs << " ms";
    return false;
}

void XDriver::keys(const QString& window, const QStringList& keys) const
{
    if (window.isEmpty())
        return;
    // --sync waits until the focus has moved, so the first key goes to this window.
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    for (const QString& key : keys) {
        // --clearmodifiers sends the key without any modifier that is currently held, so a held
        // modifier cannot change it.
        xdotool({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key });
        // A key at a time, as a person presses them: each is handled before the next arrives.
        QThread::msleep(PollMs);
    }
}

void XDriver::type(const QString& window, const QString& text) const
{
    if (window.isEmpty())
        return;
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    // The text goes in one keystroke every 50 ms.
    xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), text });
}

// Binds each character to a key code of its own through its Unicode keysym, so that pressing that
// code yields the character.
void XDriver::bindCharacters(const QString& characters) const
{
    // The keys without a symbol, as the server's map lists them ("keycode 250 =").
    QStringList freeKeys;
    for (const QString& line : x11Utility(QStringLiteral("xmodmap"), { QStringLiteral("-pke") }).split('\n')) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only lines of exactly three words, like "keycode 250 =", are free codes; bound codes
        // carry further words.
        if (parts.size() == 3 && parts.at(0) == QLatin1String("keycode") && parts.at(2) == QLatin1String("="))
            freeKeys << parts.at(1);
    }
    QStringList bindings;
    for (const QChar character : characters) {
        // Codes are taken from the end of the list. Running out fails the test before xmodmap
        // runs, so either every character is bound or none is.
        if (freeKeys.isEmpty()) {
            ADD_FAILURE() << "no free key for " << QString(character).toStdString();
            return;
        }
        // 'é' (U+00E9) on free code 250 becomes "-e keycode 250 = U00e9": four lowercase hex
        // digits of the UTF-16 unit.
        bindings << QStringLiteral("-e")
                 << QStringLiteral("keycode %1 = U%2")
                        .arg(freeKeys.takeLast())
                        .arg(character.unicode(), 4, 16, QLatin1Char('0'));
    }
    x11Utility(QStringLiteral("xmodmap"), bindings);
}

HeldClipboard::HeldClipboard(const QString& display, const QString& text)
    : m_process(std::make_unique<QProcess>())
{
    m_process->setProcessEnvironment(withDisplay(display));
    // The helper prints "held" only once it owns the clipboard. If it exits or stays silent for 20
    // s, the first line read is not "held" and the test fails.
    m_process->start(qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/x_clipboard"),
        { QStringLiteral("--hold"), text });
    // It owns the clipboard once it says so.
    QElapsedTimer waited;
    waited.start();
    while (!m_process->canReadLine() && m_process->state() != QProcess::NotRunning && waited.elapsed() < 20000)
        m_process->waitForReadyRead(PollMs);
    if (m_process->readLine().trimmed() != "held")
        ADD_FAILURE() << "clipboard not held: " << m_process->readAllStandardError().toStdString();
}

HeldClipboard::~HeldClipboard()
{
    // Ending the helper gives the clipboard up. A helper still running after 20 s is killed.
    m_process->terminate();
    if (!m_process->waitForFinished(20000)) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

std::unique_ptr<HeldClipboard> XDriver::paste(const QString& window, const QString& text) const
{
    // The clipboard is held before ctrl+v is sent, and the returned object keeps it held until the
    // caller drops it.
    auto held = std::make_unique<HeldClipboard>(m_display, text);
    keys(window, { QStringLiteral("ctrl+v") });
    return held;
}

void XDriver::wheel(const QString& window, int x, int y, int notches) const
{
    if (window.isEmpty())
        return;
    // With --window the position is relative to the window, so the clicks land over the chosen
    // pane. For example, -30 notches send thirty clicks of button 5, 50 ms apart.
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
        QString::number(x), QString::number(y) });
    // Buttons 4 and 5 are the wheel's notches away from and towards the user.
    xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(notches)),
        QStringLiteral("--delay"), QString::number(PollMs), notches < 0 ? QStringLiteral("5") : QStringLiteral("4") });
    QThread::msleep(PollMs);
}

QString XDriver::answerBox(
    qint64 pid, const QString& titlePattern, const QStringList& answer, const QString& screenshotName) const
{
    // Returns the box's id, or an empty string when no box came in time, in which case nothing is
    // sent.
    const QString box = waitForWindow(pid, titlePattern);
    this->answer(box, answer, screenshotName);
    return box;
}

void XDriver::answer(const QString& box, const QStringList& answer, const QString& screenshotName) const
{
    if (box.isEmpty())
        return;
    // The box takes its keys once it is drawn and has the focus.
    QThread::msleep(200);
    if (!screenshotName.isEmpty())
        screenshot(box, screenshotName);
    keys(box, answer);
    waitUntilGone(box);
}

QString XDriver::boxText(const QString& box) const
{
    if (box.isEmpty())
        return QString();
    QThread::msleep(200);
    // The text comes back only if the box puts it on the clipboard on ctrl+c. A helper that fails
    // or runs past 20 s gives an empty string.
    keys(box, { QStringLiteral("ctrl+c") });
    QProcess process;
    process.setProcessEnvironment(withDisplay(m_display));
    process.start(qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/x_clipboard"), {});
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        ADD_FAILURE() << "clipboard not read: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString XDriver::readAndAnswerBox(qint64 pid, const QString& titlePattern, const QStringList& answer) const
{
    // The text is read before the answer, because answering closes the box.
    const QString box = waitForWindow(pid, titlePattern);
    const QString text = boxText(box);
    this->answer(box, answer);
    return text;
}

QString XDriver::screenshot(const QString& window, const QString& name) const
{
    // An empty window id reaches x_screenshot as an empty argument, which it reads as 0 and so
    // grabs the whole screen. The path is returned even on failure, so a caller loading it gets a
    // null image.
    const QString path = testing::screenshotPath(name);
    QProcess process;
    process.setProcessEnvironment(withDisplay(m_display));
    process.start(qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/x_screenshot"), { path, window });
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        ADD_FAILURE() << "no screenshot " << path.toStdString() << ": " << process.readAllStandardError().toStdString();
    else
        std::printf("screenshot: %s\n", qPrintable(path));
    return path;
}

QImage XDriver::settledPicture(
    const QString& window, const QString& name, const std::function<bool(const QImage&)>& drawn, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    QImage before;
    for (;;) {
        const QImage picture(screenshot(window, name));
        // Needs two equal pictures in a row that drawn accepts. before starts null, so at least
        // two screenshots, 100 ms apart, are always taken.
        if (!picture.isNull() && picture == before && drawn(picture))
            return picture;
        // On timeout it fails but still returns the last picture, so the caller's own assertions
        // can describe it.
        if (timer.elapsed() > timeoutMs) {
            ADD_FAILURE() << "the window was not drawn as expected within " << timeoutMs
                          << " ms: " << name.toStdString();
            return picture;
        }
        before = picture;
        QThread::msleep(PollMs * 2);
    }
}

QRect XDriver::clientGeometry(const QString& window) const
{
    if (window.isEmpty())
        return QRect();
    // The client area's absolute position and size come from xwininfo.
    const QRect geometry = xwininfoGeometry(x11Utility(QStringLiteral("xwininfo"), { QStringLiteral("-id"), window }));
    if (geometry.isEmpty())
        ADD_FAILURE() << "no geometry of window " << window.toStdString();
    return geometry;
}

QRect XDriver::frameGeometry(const QString& window) const
{
    const QRect client = clientGeometry(window);
    if (client.isEmpty())
        return QRect();
    // left, right, top, bottom; not there without a window manager.
    const QString extents
        = x11Utility(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS") });
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(extents);
    // Without the property, the frame is the client area itself.
    if (!match.hasMatch())
        return client;
    // Grows the client area outwards: a client at 100,50 of 400x300 with extents 1, 1, 22, 1
    // becomes a frame at 99,28 of 402x323.
    return client.adjusted(
        -match.captured(1).toInt(), -match.captured(3).toInt(), match.captured(2).toInt(), match.captured(4).toInt());
}

QRect XDriver::screenGeometry() const
{
    // The root window's size is the screen's, as Xvfb was given it.
    return xwininfoGeometry(x11Utility(QStringLiteral("xwininfo"), { QStringLiteral("-root") }));
}

QStringList XDriver::allowedActions(const QString& window) const
{
    if (window.isEmpty())
        return {};
    const QString out = x11Utility(
        QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("_NET_WM_ALLOWED_ACTIONS") });
    // xprop prints the property as "NAME(ATOM) = A, B". Everything after the first '=' is split on
    // commas and trimmed, and a report without '=' gives an empty list.
    const qsizetype equals = out.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    QStringList actions = out.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& action : actions)
        action = action.trimmed();
    return actions;
}

} // namespace krm::e2e
