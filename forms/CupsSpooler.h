#pragma once
// The system's printers through the print spooler (CUPS): its queues and its default queue, what paper a queue
// takes with which unprintable borders, and the hand-over of a printed document (PDF) as a job for one queue.
//
// Every call goes over a connection of its own that waits at most SpoolerAnswerSeconds for the connection and
// for each answer, so a spooler that hangs or that cannot be reached holds up no window: the call fails with
// "印刷サービスが応答しません。", and with "印刷サービスが動いていません。" when nothing takes the connection.
//
// A job counts as printed only when the spooler took all of it: a queue that is gone, one that refuses jobs or
// a document refused fails with the spooler's reason said in Japanese and its reason code after it.

#include "platform/PrinterDevices.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace krm {

// What the programs wait at most for the spooler, each time they ask it something.
inline constexpr int SpoolerAnswerSeconds = 5;

// The queues and the default queue of the spooler (empty: none).
Result<SystemPrinters> spoolerPrinters();

// Unprintable borders of a sheet as it goes through the printer, upright (portrait), in points.
struct PaperBorders {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;

    bool operator==(const PaperBorders&) const = default;
};

// One paper a queue takes: its size upright, in points, and its borders.
struct SpoolerPaper {
    double width = 0;
    double height = 0;
    PaperBorders borders;
};

// What a queue says of its paper and dots. A queue that says nothing (a raw queue) prints to the paper's edges.
struct SpoolerQueue {
    std::vector<SpoolerPaper> papers;
    SpoolerPaper defaultPaper; // zero size: not said
    int dotsPerInch = 0; // 0: not said

    // The borders of the paper of that size (upright, points); the default paper's where the queue does not
    // list it, none where it says nothing.
    PaperBorders bordersFor(double width, double height) const;
};
Result<SpoolerQueue> spoolerQueue(const QString& printer);

// title: the job's name in the queue.
Status spoolPdf(const QString& printer, const QString& title, const QByteArray& pdf, const PageSettings& page);

} // namespace krm
