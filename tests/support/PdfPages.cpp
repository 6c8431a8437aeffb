#include "tests/support/PdfPages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace krm::testing {

namespace {

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

} // namespace

std::vector<PdfPageSize> pdfPageSizes(const QString& path)
{
    std::vector<PdfPageSize> sizes;
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), { "-f", "1", "-l", "100000", path }));
    static const QRegularExpression pageLine(
        QStringLiteral(R"(^Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts(?: \(([^)]*)\))?)"),
        QRegularExpression::MultilineOption);
    for (auto match = pageLine.globalMatch(info); match.hasNext();) {
        const QRegularExpressionMatch page = match.next();
        sizes.push_back({ page.captured(1).toDouble(), page.captured(2).toDouble(), page.captured(3) });
    }
    return sizes;
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), { "-bbox", path, "-" }));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const QXmlStreamAttributes a = xml.attributes();
            auto twips = [&a](const char* name) { return a.value(QLatin1String(name)).toDouble() * 20; };
            PdfWord word { page, twips("xMin"), twips("yMin"), twips("xMax"), twips("yMax"), QString() };
            word.text = xml.readElementText();
            words.push_back(word);
        }
    }
    if (xml.hasError())
        ADD_FAILURE() << "pdftotext output of " << path.toStdString() << ": " << xml.errorString().toStdString();
    return words;
}

std::vector<PdfWord> pdfWordsNamed(const std::vector<PdfWord>& words, int page, const QString& text)
{
    std::vector<PdfWord> named;
    for (const PdfWord& word : words) {
        if (word.page == page && word.text == text)
            named.push_back(word);
    }
    return named;
}

void expectWordAt(const std::vector<PdfWord>& words, int page, const QString& text, double left, double top)
{
    const std::vector<PdfWord> found = pdfWordsNamed(words, page, text);
    if (found.empty()) {
        ADD_FAILURE() << "no word " << text.toStdString() << " on page " << page;
        return;
    }
    const double x = left + PdfPrinterMargin;
    const double y = top + PdfPrinterMargin;
    auto distance = [&](const PdfWord& word) { return std::abs(word.xMin - x) + std::abs(word.yMin - y); };
    const PdfWord& nearest = *std::min_element(
        found.begin(), found.end(), [&](const PdfWord& a, const PdfWord& b) { return distance(a) < distance(b); });
    EXPECT_NEAR(nearest.xMin, x, 2) << text.toStdString() << " on page " << page;
    EXPECT_NEAR(nearest.yMin, y, 2) << text.toStdString() << " on page " << page;
}

QStringList pdfFontNames(const QString& path)
{
    QStringList names;
    const QStringList lines = QString::fromUtf8(run(QStringLiteral("pdffonts"), { path })).split(u'\n');
    // Two heading lines, then one font a line with its name first.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QStringList pdfFilesIn(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

QString keepPdf(const QString& path, const QString& name)
{
    QString folder = qEnvironmentVariable("KRM_BINARY_DIR");
    if (folder.isEmpty())
        folder = QDir::currentPath();
    folder += QLatin1String("/pdf");
    QDir().mkpath(folder);
    const QString kept = folder + u'/' + name + QLatin1String(".pdf");
    QFile::remove(kept);
    if (!QFile::copy(path, kept))
        ADD_FAILURE() << "cannot keep " << path.toStdString() << " as " << kept.toStdString();
    std::printf("pdf: %s\n", qPrintable(kept));
    return kept;
}

} // namespace krm::testing
