#pragma once
// Hands a printed document (PDF) to the system's spooler as a job for one of its printers. The job counts as
// printed only when the spooler took all of it: a printer that is gone, one that refuses jobs, or a spooler that
// cannot be reached fails the document with the spooler's own reason.

#include "platform/PrinterSurface.h"

#include <QByteArray>
#include <QString>

namespace krm {

// title: the job's name in the queue.
Status spoolPdf(const QString& printer, const QString& title, const QByteArray& pdf, const PageSettings& page);

} // namespace krm
