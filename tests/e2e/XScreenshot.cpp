// x_screenshot PATH [WINDOW]: saves a PNG of one window (or the whole screen) of the X server in DISPLAY, for
// the end-to-end tests.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: x_screenshot PATH [WINDOW]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const WId window = argc > 2 ? QString::fromLatin1(argv[2]).toULongLong() : 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(window).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "x_screenshot: nothing saved\n");
        return 1;
    }
    return 0;
}
