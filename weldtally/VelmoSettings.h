#pragma once
// What the weld tally reads once at start-up and keeps for the whole run: the data drive, the tally printer,
// the selected site database and the own company name of STEEL.INI, the part-name table choice, and the
// selected project of the registry database with its customer.

#include <QString>

namespace krm::db {
class Database;
}

namespace krm {
class SettingsStore;
} // namespace krm

namespace krm::weldtally {

struct VelmoSettings {
    QString dataDrive; // DataDrive: "c:", the drive of the program's own folder
    QString tallyPrinterName; // TallyPrinterName
    QString siteDbName; // SiteDbName: STEEL.INI [データ] 選択ＤＢ名, empty when missing
    QString ownCompanyName; // OwnCompanyName: [自社名] 会社名 without half-width blanks, padded to 80
    qint32 partTableMode = 0; // PartTableMode: 出荷日設定 / 出荷日
    QString steelIniFailure; // why STEEL.INI could not be read; empty when it could (or is missing)

    // Windows paths of the two databases on the data drive.
    QString registryDbPath() const;
    QString siteDbPath() const;
};

// Reads the settings store and \KRM\DATA\STEEL.INI of the current drive. A missing file or key gives the
// default; so does a file that cannot be read, whose failure is kept in steelIniFailure.
VelmoSettings readVelmoSettings(const SettingsStore& store);

// The company name as the reports print it: NUL characters become blanks, every half-width blank is removed
// (full-width blanks stay), and the rest is padded with blanks to 80 characters.
QString ownCompanyNameOf(const QString& settingValue);

struct SelectedProject {
    bool found = false; // a 工事テーブル row has the selected site database as its データパス
    QString projectName; // ProjectName: 工事名
    QString longProjectName; // LongProjectName: 長い工事名, empty when Null or empty
    QString customerName; // the caption of lblKyakuName
};

// The first 工事テーブル row whose データパス equals the site database's name (without regard to case), with
// its customer's name from T_取引先. A Null 取引先コード is set to 0 in that row. Throws db::DbError.
SelectedProject readSelectedProject(db::Database& registry, const QString& siteDbName);

// Search_KykNa: 会社名 of the customer, empty when there is none or its name is Null.
QString customerName(db::Database& registry, qint64 customerCode);

} // namespace krm::weldtally
