// x_clipboard: prints the text of the clipboard of the X server in DISPLAY (UTF-8), for the end-to-end tests
// that read a box's text through its copy key. With --hold TEXT it puts the text on the clipboard instead,
// prints "held" once it owns it, and serves it until another program takes the clipboard or it is ended: the
// tests paste it into a program's box by the program's paste key.

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        clipboard->setText(QString::fromUtf8(argv[2]));
        QObject::connect(clipboard, &QClipboard::dataChanged, &app, [&] {
            if (!clipboard->ownsClipboard())
                app.quit();
        });
        std::puts("held");
        std::fflush(stdout);
        return app.exec();
    }
    const QByteArray text = clipboard->text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return 0;
}
