#pragma once
// The office's files and outside programs by their Windows paths on the current drive, named here once: the
// data folder \KRM\DATA and what lies in it, and the programs the family starts. A path a program shows in its
// messages in its own letter case keeps that case (the label printer's customer database).

#include <QString>

namespace krm {

// The data folder, without a separator at its end.
QString dataFolder();
// A file or folder in the data folder, or in another folder of the same layout (the template converter's own
// folder & "\Data"): dataFile("BEXLIN.MDB") is \KRM\DATA\BEXLIN.MDB.
QString dataFile(const QString& name, const QString& folder = dataFolder());

QString registryDbPath(const QString& folder = dataFolder()); // BEXLIN.MDB, the registry with 工事テーブル
QString steelIniPath(const QString& folder = dataFolder()); // STEEL.INI, the office's settings file
QString nextProgramIniPath(); // NEXTPRG.INI, the program a run hands on to
QString siteTemplatePath(); // genbaORG.mdb, the empty site database
QString takeoffTemplatePath(const QString& folder = dataFolder()); // Hiroikhn.mdb, the empty takeoff database
QString customerDbPath(); // c:\KRM\Data\Kyaku.mdb, the customers of the label printer

QString dbToolPath(); // \KRM\DBTOOL\DB.exe, which makes the first site database
QString transmissionProgramPath(); // \krm\QVSENDBF.exe, which sends a backup on

} // namespace krm
