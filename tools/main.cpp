// make_sample_office: fills drive c: with the sample office and prints what it made. Exit status 0 when made, 2 when it
// refused because data are already there, 1 on failure.

#include "tools/SampleOffice.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QChar drive = QLatin1Char('c');

    const krm::sample::OfficeReport report = krm::sample::makeSampleOffice(drive);
    for (const QString& path : report.made)
        std::printf("made %s\n", path.toLocal8Bit().constData());
    switch (report.outcome) {
    case krm::sample::OfficeReport::Outcome::Made:
        std::printf("sample office ready on %c: (%lld files)\n", drive.toLower().toLatin1(),
            static_cast<long long>(report.made.size()));
        return 0;
    case krm::sample::OfficeReport::Outcome::Refused:
        std::fprintf(stderr, "make_sample_office: %s\n", report.message.toLocal8Bit().constData());
        return 2;
    case krm::sample::OfficeReport::Outcome::Failed:
        break;
    }
    std::fprintf(stderr, "make_sample_office failed: %s\n", report.message.toLocal8Bit().constData());
    return 1;
}
