#include "forms/CupsSpooler.h"

#include <cups/cups.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

namespace krm {

namespace {

const QString NotAnswering = QStringLiteral("印刷サービスが応答しません。");
const QString NotRunning = QStringLiteral("印刷サービスが動いていません。");

struct CloseConnection {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;

struct DeleteMessage {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using Message = std::unique_ptr<ipp_t, DeleteMessage>;

struct FreeAddresses {
    void operator()(http_addrlist_t* list) const { httpAddrFreeList(list); }
};

// A connection to the spooler that waits at most SpoolerAnswerSeconds for anything. Nothing listening is a
// service that does not run; a connection that is not taken in time, one that does not answer.
Result<Connection> connectToSpooler()
{
    // The server the environment names now (CUPS_SERVER), not the one the library remembered.
    cupsSetServer(nullptr);
    const char* server = cupsServer();
    char port[16];
    std::snprintf(port, sizeof port, "%d", ippPort());
    const std::unique_ptr<http_addrlist_t, FreeAddresses> addresses(httpAddrGetList(server, AF_UNSPEC, port));
    if (!addresses)
        return Status::failure(NotRunning);
    // The first attempt tells the two apart; the connection itself follows on the address that took it.
    int socket = -1;
    errno = 0;
    http_addrlist_t* taken = httpAddrConnect2(addresses.get(), &socket, SpoolerAnswerSeconds * 1000, nullptr);
    if (!taken)
        return Status::failure(errno == ETIMEDOUT ? NotAnswering : NotRunning);
    httpAddrClose(nullptr, socket);
    http_t* http = httpConnect2(
        server, ippPort(), addresses.get(), AF_UNSPEC, cupsEncryption(), 1, SpoolerAnswerSeconds * 1000, nullptr);
    if (!http)
        return Status::failure(NotAnswering);
    // Every wait on the connection, the document body's writes included, gives up once the bound runs out: asked
    // whether to wait on, the callback says no.
    const http_timeout_cb_t giveUp = [](http_t*, void*) { return 0; };
    httpSetTimeout(http, SpoolerAnswerSeconds, giveUp, nullptr);
    return Connection(http);
}

// The spooler's reasons in the words of the programs.
QString reasonText(ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_BAD_REQUEST:
        return QStringLiteral("要求の形が正しくありません");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return QStringLiteral("この利用者には印刷が許されていません");
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("利用者の確認ができません");
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
        return QStringLiteral("この印刷はできません");
    case IPP_STATUS_ERROR_TIMEOUT:
        return QStringLiteral("文書が時間内に届きませんでした");
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return QStringLiteral("プリンターが見つかりません");
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
    case IPP_STATUS_ERROR_REQUEST_VALUE: // what the library makes of a spooler's "too large" answer
        return QStringLiteral("文書が大きすぎます");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("この形式の文書は印刷できません");
    case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
    case IPP_STATUS_ERROR_CONFLICTING:
        return QStringLiteral("用紙などの設定が受け付けられません");
    case IPP_STATUS_ERROR_DOCUMENT_ACCESS:
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR:
        return QStringLiteral("文書を読めません");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_TEMPORARY:
    case IPP_STATUS_ERROR_BUSY:
        return QStringLiteral("印刷サービスが一時的に使えません");
    case IPP_STATUS_ERROR_DEVICE:
        return QStringLiteral("プリンターの装置に異常があります");
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("プリンターが印刷を受け付けていません");
    case IPP_STATUS_ERROR_JOB_CANCELED:
        return QStringLiteral("印刷が取り消されました");
    default:
        return QStringLiteral("印刷サービスの内部で異常がありました");
    }
}

// Why the last call on the connection failed: a wait that ran out, or the spooler's reason and its code.
QString failureText(http_t* http, const QString& what)
{
    const ipp_status_t status = cupsLastError();
    const int error = httpError(http);
    if (error == ETIMEDOUT || (status == IPP_STATUS_ERROR_INTERNAL && error != 0))
        return NotAnswering;
    return QStringLiteral("%1: %2（コード 0x%3）。")
        .arg(what, reasonText(status),
            QString::number(static_cast<unsigned>(status), 16).rightJustified(4, u'0').toUpper());
}

// The answer to a request, only when the spooler answered that it succeeded.
Result<Message> ask(http_t* http, ipp_t* request, const QString& what)
{
    Message answer(cupsDoRequest(http, request, "/"));
    if (!answer || ippGetStatusCode(answer.get()) > IPP_STATUS_OK_CONFLICTING)
        return Status::failure(failureText(http, what));
    return answer;
}

int integerIn(ipp_t* collection, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return attribute ? ippGetInteger(attribute, 0) : 0;
}

// Hundredths of a millimetre, as the spooler gives sizes and borders.
double points(int hundredthsOfMillimetre)
{
    return hundredthsOfMillimetre * 72.0 / 2540.0;
}

// One media-col value: the size (a fixed one) and the borders of a paper.
bool paperOf(ipp_t* media, SpoolerPaper& paper)
{
    ipp_attribute_t* size = ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION);
    if (!size)
        return false;
    ipp_t* dimensions = ippGetCollection(size, 0);
    paper.width = points(integerIn(dimensions, "x-dimension"));
    paper.height = points(integerIn(dimensions, "y-dimension"));
    paper.borders = { points(integerIn(media, "media-top-margin")), points(integerIn(media, "media-bottom-margin")),
        points(integerIn(media, "media-left-margin")), points(integerIn(media, "media-right-margin")) };
    return paper.width > 0 && paper.height > 0;
}

QByteArray printerUri(const QString& printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
        printer.section(u'/', 0, 0).toUtf8().constData());
    return uri;
}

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

} // namespace

Result<SystemPrinters> spoolerPrinters()
{
    Result<Connection> http = connectToSpooler();
    if (!http)
        return http.status();
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    Result<Message> answer = ask(http->get(), request, QStringLiteral("プリンターの一覧を読めません"));
    if (!answer) {
        // A spooler without a queue answers that it found none.
        if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            return answer.status();
    }
    SystemPrinters printers;
    if (answer) {
        for (ipp_attribute_t* name = ippFindAttribute(answer->get(), "printer-name", IPP_TAG_NAME); name;
             name = ippFindNextAttribute(answer->get(), "printer-name", IPP_TAG_NAME))
            printers.names << QString::fromUtf8(ippGetString(name, 0, nullptr));
    }
    // The user's choice (LPDEST, PRINTER) first, else the spooler's; no default is no failure.
    if (const char* given = cupsGetDefault2(http->get()))
        printers.defaultPrinter = QString::fromUtf8(given);
    else if (httpError(http->get()) == ETIMEDOUT)
        return Status::failure(NotAnswering);
    return printers;
}

PaperBorders SpoolerQueue::bordersFor(double width, double height) const
{
    // Sizes named alike differ by a fraction of a point between drivers.
    constexpr double SamePaper = 3;
    for (const SpoolerPaper& paper : papers) {
        if (std::abs(paper.width - width) <= SamePaper && std::abs(paper.height - height) <= SamePaper)
            return paper.borders;
    }
    return defaultPaper.borders;
}

Result<SpoolerQueue> spoolerQueue(const QString& printer)
{
    Result<Connection> http = connectToSpooler();
    if (!http)
        return http.status();
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    static const char* const wanted[] = { "media-col-database", "media-col-default", "printer-resolution-default" };
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(wanted)), nullptr, wanted);
    Result<Message> answer
        = ask(http->get(), request, QStringLiteral("プリンター「%1」の設定を読めません").arg(printer));
    if (!answer)
        return answer.status();
    SpoolerQueue queue;
    if (ipp_attribute_t* papers = ippFindAttribute(answer->get(), "media-col-database", IPP_TAG_BEGIN_COLLECTION)) {
        for (int i = 0; i < ippGetCount(papers); ++i) {
            SpoolerPaper paper;
            if (paperOf(ippGetCollection(papers, i), paper))
                queue.papers.push_back(paper);
        }
    }
    if (ipp_attribute_t* media = ippFindAttribute(answer->get(), "media-col-default", IPP_TAG_BEGIN_COLLECTION)) {
        if (!paperOf(ippGetCollection(media, 0), queue.defaultPaper))
            queue.defaultPaper = {};
    }
    if (ipp_attribute_t* dots = ippFindAttribute(answer->get(), "printer-resolution-default", IPP_TAG_RESOLUTION)) {
        ipp_res_t units = IPP_RES_PER_INCH;
        int vertical = 0;
        const int horizontal = ippGetResolution(dots, 0, &vertical, &units);
        queue.dotsPerInch = units == IPP_RES_PER_CM ? qRound(horizontal * 2.54) : horizontal;
    }
    return queue;
}

Status spoolPdf(const QString& printer, const QString& title, const QByteArray& pdf, const PageSettings& page)
{
    Result<Connection> connection = connectToSpooler();
    if (!connection)
        return connection.status();
    http_t* http = connection->get();
    const QByteArray name = printer.section(u'/', 0, 0).toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const QByteArray media = mediaOf(page);
    cups_option_t* options = nullptr;
    const int optionCount = cupsAddOption("media", media.constData(), 0, &options);
    const int job = cupsCreateJob(http, name.constData(), jobTitle.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        return Status::failure(failureText(http, QStringLiteral("印刷サービスが印刷を受け付けません")));

    bool sent = cupsStartDocument(http, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF, 1)
        == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size())) == HTTP_STATUS_CONTINUE;
    // The document ends in every case, so that the spooler does not wait for the rest of it.
    const ipp_status_t finished = cupsFinishDocument(http, name.constData());
    if (sent && finished <= IPP_STATUS_OK_CONFLICTING)
        return Status::success();
    const QString reason = failureText(http, QStringLiteral("印刷サービスが文書を最後まで受け取りませんでした"));
    if (reason != NotAnswering)
        cupsCancelJob2(http, name.constData(), job, 0);
    return Status::failure(reason);
}

} // namespace krm
