#pragma once
// A small office for the weld-tally tests on a temporary drive tree: STEEL.INI selecting GENBA001.MDB, a
// registry with project 1 (its customer and part names 1..9) and the site database with the processing rows a
// test gives.

#include "fixtures/RegistryBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TextPrinting.h"

#include "db/Database.h"

#include <vector>

namespace krm::testing {

// A weld row: 圧接 joints between 太さ diameter and 圧接太さ other (Null when not given).
fixtures::ProcessingRow weld(int floor, int part, int diameter, int joints, db::Value other = {});

class TallyTestOffice {
public:
    TallyTestOffice();

    // Project 1 "本町ビル" on GENBA001.MDB with customer 3 "架空組"; part names 1..9 ("基礎" .. "雑") in
    // 部位名テーブル and ("独立基礎" ..) in 部位名２テーブル, 10..20 five full-width blanks.
    static fixtures::RegistrySpec standardRegistry();
    // The same with five full-width blanks for every name of 部位名テーブル: no part name is registered.
    static fixtures::RegistrySpec registryWithoutPartNames();

    void writeSteelIni(const QString& siteDbName = QStringLiteral("GENBA001.MDB"),
        const QString& companyName = QStringLiteral("見本鉄筋工業"));
    void buildRegistry(const fixtures::RegistrySpec& registry = standardRegistry());
    void buildSite(const std::vector<fixtures::ProcessingRow>& rows);
    // STEEL.INI, the standard registry and a site database with these rows.
    void build(const std::vector<fixtures::ProcessingRow>& rows);

    db::Database openSite() const;
    db::Database openRegistry() const;
    QString sitePath() const;
    // The site database file as it lies on the disk: unchanged bytes prove that nothing was written.
    QByteArray siteBytes() const;

    TempDriveTree tree;
};

} // namespace krm::testing
