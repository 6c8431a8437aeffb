// Another program printing one document on a PDF printer, for the tests of programs that print into one folder
// at the same moment: prints a page with one text as the program of that name would, and says where it went.
// Told to hold, it says "complete" on standard output once the document is written and about to be named, and
// names it only after a line on standard input, so that a test can let another document in between.
//   krm_pdf_print <program name> <folder> <text> [hold]
// Standard output ends with the file's host path; exit status 0 when printed, 1 with the reason otherwise.

#include "forms/QtPrinterSurface.h"
#include "tests/support/TestEnvironment.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// The real document file, held just before it is named.
class HeldDocumentFile final : public krm::DocumentFile {
public:
    explicit HeldDocumentFile(std::unique_ptr<krm::DocumentFile> real)
        : m_real(std::move(real))
    {
    }

    krm::Result<bool> commitAs(const QString& hostPath) override
    {
        if (!m_held) {
            m_held = true;
            std::fputs("complete\n", stdout);
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        }
        return m_real->commitAs(hostPath);
    }

protected:
    qint64 writeData(const char* data, qint64 size) override { return m_real->write(data, size); }

private:
    std::unique_ptr<krm::DocumentFile> m_real;
    bool m_held = false;
};

} // namespace

int main(int argc, char** argv)
{
    const krm::testing::TestEnvironment environment;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("krm_pdf_print <program name> <folder> <text> [hold]\n", stderr);
        return 1;
    }
    QCoreApplication::setApplicationName(arguments.at(1));
    const bool hold = arguments.size() > 4 && arguments.at(4) == QStringLiteral("hold");
    krm::DocumentFileOpener opener = [hold](const QString& hostPath) -> std::unique_ptr<krm::DocumentFile> {
        if (!hold)
            return krm::openDocumentFile(hostPath);
        return std::make_unique<HeldDocumentFile>(krm::openDocumentFile(hostPath));
    };
    krm::QtPrinterSurface printer(QStringLiteral("PDF"), arguments.at(2), opener);
    printer.setFontSize(18);
    printer.setCurrentPosition(1000, 1000);
    printer.printLine(arguments.at(3));
    const krm::Status printed = printer.endDocument();
    if (!printed) {
        std::fputs(printed.message().toUtf8().constData(), stderr);
        return 1;
    }
    std::fputs(printer.lastOutputFile().toUtf8().append('\n').constData(), stdout);
    return 0;
}
