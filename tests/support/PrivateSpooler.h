#pragma once
// A spooler of the test's own: cupsd on a socket in a temporary folder, with its queues, spool and logs there
// too, so that a test can remove and add printers while a program runs and see what jobs the spooler took,
// without touching the machine's own printing. Queues print nowhere: they take jobs and keep them (stopped,
// with every job's document preserved in the spool).
//
// Programs reach it through CUPS_SERVER=socket(). start() fails with the reason where cupsd is not installed
// or does not come up; the test then skips. The daemon is stopped when the object goes.

#include "forms/CupsSpooler.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace krm::testing {

class PrivateSpooler {
public:
    PrivateSpooler();
    ~PrivateSpooler();
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    // Empty when the spooler runs; otherwise why not. maxRequestBytes > 0: a request (a job's document
    // included) larger than that is refused, as by a spooler set to take small jobs only.
    QString start(qint64 maxRequestBytes = 0);
    QString socket() const;

    // lpadmin: a queue that takes jobs and holds them; removed; refusing every new job.
    bool addQueue(const QString& name);
    // A queue whose driver gives A4 and A3 paper these unprintable borders (upright, points), as an office
    // printer's driver does; it takes jobs and holds them like the others.
    bool addBorderedQueue(const QString& name, const PaperBorders& borders);
    bool removeQueue(const QString& name);
    bool rejectJobs(const QString& name);

    // The documents of the jobs a queue took, oldest first (host paths in the spool).
    QStringList documents(const QString& queue) const;

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_daemon;
};

} // namespace krm::testing
