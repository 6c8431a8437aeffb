#pragma once
// Fills one drive with the sample office, so that a new user sees every program working at once:
//   in \KRM\DATA: BEXLIN.MDB, STEEL.INI, Kyaku.mdb, genbaORG.mdb, the takeoff template Hiroikhn.mdb with the
//     newer template Compact.mdb beside it, GENBA001.MDB and GENBA002.MDB with their takeoff databases
//     Hiroi001.mdb and Hiroi002.mdb (specification sets included) and image folders GENBA001 and GENBA002
//     (.bmp sketches);
//   in \HEIMEN\DATA: HEIMEN3D001.MDB, HEIMEN3D002.MDB and per-floor files HEIMEN2DataFile...;
//   in \KRM\Mokuzo: MokuzoData001.mdb, MokuzoKoji001.mdb and the same for 002.
// It never touches what is there: when the data folder holds anything, or any of the files exists already,
// nothing is written. A drive that is mapped but whose folder does not exist yet gets its folder.

#include <QChar>
#include <QString>
#include <QStringList>

namespace krm::sample {

struct OfficeReport {
    enum class Outcome { Made, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QStringList made; // Windows paths written, in order (on failure, those written before it)
    QString message; // why it refused or failed
};

OfficeReport makeSampleOffice(QChar drive = QLatin1Char('c'));

} // namespace krm::sample
