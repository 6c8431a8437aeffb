#pragma once
// A document printed by another program into a PDF printer's folder (the krm_pdf_print helper built beside the
// tests), as a second session of a program prints while ours does.

#include <QProcess>
#include <QString>

namespace krm::testing {

class OtherPdfPrint {
public:
    OtherPdfPrint() = default;
    ~OtherPdfPrint();
    OtherPdfPrint(const OtherPdfPrint&) = delete;
    OtherPdfPrint& operator=(const OtherPdfPrint&) = delete;

    // Prints a page with the text as the program of that name does. Held, it returns once the document is
    // written and about to be named, and names it only after release(); false (and a test failure) when it
    // does not get there.
    bool start(const QString& programName, const QString& folder, const QString& text, bool hold);
    void release();
    // Waits for its end: the host path of the file it printed; empty (and a test failure) when it failed.
    QString finish();

private:
    QProcess m_process;
};

} // namespace krm::testing
