#include "forms/CupsSpooler.h"

#include <cups/cups.h>

namespace krm {

namespace {

// The spooler's name of the paper; its filters turn a landscape page onto the paper themselves.
QByteArray mediaOf(const PageSettings& page)
{
    switch (page.paperSize) {
    case paper::A3:
        return "A3";
    case paper::B5Jis:
        return "B5";
    case paper::UserDefined:
        return QStringLiteral("Custom.%1x%2")
            .arg(qRound(page.customWidth / 20.0))
            .arg(qRound(page.customHeight / 20.0))
            .toLatin1();
    default:
        return "A4";
    }
}

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

Status spoolPdf(const QString& printer, const QString& title, const QByteArray& pdf, const PageSettings& page)
{
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const QByteArray media = mediaOf(page);
    cups_option_t* options = nullptr;
    const int optionCount = cupsAddOption("media", media.constData(), 0, &options);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        return Status::failure(QStringLiteral("スプーラーが印刷を受け付けません（%1）。").arg(lastError()));

    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF, 1)
        == HTTP_STATUS_CONTINUE;
    sent = sent
        && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<size_t>(pdf.size()))
            == HTTP_STATUS_CONTINUE;
    // The document ends in every case, so that the connection is ready for the next job.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    if (sent && finished <= IPP_STATUS_OK_CONFLICTING)
        return Status::success();
    const QString reason = lastError();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    return Status::failure(QStringLiteral("スプーラーが文書を最後まで受け取りませんでした（%1）。").arg(reason));
}

} // namespace krm
