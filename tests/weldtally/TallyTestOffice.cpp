/*
 * Builds the files of the test office on a temporary drive tree under \KRM\DATA. writeSteelIni
 * writes the two STEEL.INI keys, buildRegistry fills BEXLIN.MDB, buildSite fills GENBA001.MDB from
 * processing rows, and build runs these three in that order. The weld helper and the two static
 * registry specs supply the rows and registries. The open and read helpers reach the same two
 * files afterwards, either as databases or as raw bytes.
 */
#include "tests/weldtally/TallyTestOffice.h"

#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

namespace krm::testing {

fixtures::ProcessingRow weld(int floor, int part, int diameter, int joints, db::Value other)
{
    // When no other diameter is given, the default db::Value is used, so that column stays Null.
    return { .floor = floor, .part = part, .diameter = diameter, .joints = joints, .otherDiameter = other };
}

TallyTestOffice::TallyTestOffice()
{
    // The data folder is made first because every file the office writes lies under it.
    tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
}

fixtures::RegistrySpec TallyTestOffice::standardRegistry()
{
    const QStringList names = { "基礎", "基礎梁", "柱", "大梁", "小梁", "壁", "スラブ", "階段", "雑" };
    const QStringList names2 = { "独立基礎", "地中梁", "柱２", "大梁２", "小梁２", "耐震壁", "床版", "階段２", "笠木" };
    fixtures::RegistrySpec registry;
    registry.projects = { fixtures::project(1, QStringLiteral("本町ビル"), { { "取引先コード", 3 } }),
        fixtures::project(2, QStringLiteral("東町ビル")) };
    registry.customers = { { 3, QStringLiteral("架空組") } };
    // Numbers 1 to 20 each get one row in both name tables. Names past the ninth are five
    // full-width blanks, the same text that registryWithoutPartNames uses for no name.
    for (int number = 1; number <= 20; ++number) {
        const QString blank = QStringLiteral("　　　　　");
        registry.partNames.push_back({ number, number <= names.size() ? names[number - 1] : blank });
        registry.partNames2.push_back({ number, number <= names2.size() ? names2[number - 1] : blank });
    }
    return registry;
}

fixtures::RegistrySpec TallyTestOffice::registryWithoutPartNames()
{
    fixtures::RegistrySpec registry = standardRegistry();
    for (fixtures::PartName& part : registry.partNames)
        part.name = QStringLiteral("　　　　　");
    return registry;
}

void TallyTestOffice::writeSteelIni(const QString& siteDbName, const QString& companyName)
{
    const QString ini = QStringLiteral("\\KRM\\DATA\\STEEL.INI");
    // An ASSERT in a void helper returns only from this helper, so a calling test carries on after
    // a failed write and only shows the failure in its report.
    ASSERT_TRUE(profile::writeString(QStringLiteral("データ"), QStringLiteral("選択ＤＢ名"), siteDbName, ini).ok());
    ASSERT_TRUE(profile::writeString(QStringLiteral("自社名"), QStringLiteral("会社名"), companyName, ini).ok());
}

void TallyTestOffice::buildRegistry(const fixtures::RegistrySpec& registry)
{
    fixtures::buildRegistry(tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")), registry);
}

void TallyTestOffice::buildSite(const std::vector<fixtures::ProcessingRow>& rows)
{
    fixtures::buildSiteDatabase(sitePath(), { .rows = rows });
}

void TallyTestOffice::build(const std::vector<fixtures::ProcessingRow>& rows)
{
    writeSteelIni();
    buildRegistry();
    buildSite(rows);
}

QString TallyTestOffice::sitePath() const
{
    return tree.host(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB"));
}

QByteArray TallyTestOffice::siteBytes() const
{
    return tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB"));
}

db::Database TallyTestOffice::openSite() const
{
    return db::Database::open(sitePath());
}

db::Database TallyTestOffice::openRegistry() const
{
    return db::Database::open(tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")));
}

} // namespace krm::testing
