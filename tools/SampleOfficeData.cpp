#include "tools/SampleOfficeData.h"

namespace krm::sample {

namespace {

using fixtures::Values;

// Five full-width blanks: a part number without a name.
const QString UnusedPartName = QStringLiteral("　　　　　");

std::vector<fixtures::PartName> partNames(const QStringList& names)
{
    std::vector<fixtures::PartName> parts;
    for (int number = 1; number <= 20; ++number)
        parts.push_back({ number, number <= names.size() ? names[number - 1] : UnusedPartName });
    return parts;
}

} // namespace

std::vector<fixtures::Customer> customers()
{
    std::vector<fixtures::Customer> all = {
        { 1, "株式会社見本建設", "100-0001", "東京都見本区一丁目１番１号", "見本ビル３階", "03-0000-0001",
            "03-0000-0002" },
        { 2, "例題工務店", "200-0002", "神奈川県例題市二丁目２番２号", "", "045-000-0003", "045-000-0004" },
        { 3, "架空組", "300-0003", "千葉県架空市三丁目３番３号", "", "043-000-0005", "" },
        { 4, "試験建設株式会社", "400-0004", "埼玉県試験市四丁目４番４号", "試験ハイツ１０１", "048-000-0007",
            "048-000-0008" },
        { 5, "サンプル住建", "500-0005", "東京都サンプル区五丁目５番５号", "", "03-0000-0009", "03-0000-0010" },
    };
    // Enough customers for a list of two pages and two label sheets, with a gap in the numbers (23 to 29) as
    // offices have where customers were removed.
    const QStringList more = { "見本鉄筋工業", "例題ゼネコン株式会社", "架空土木", "試験ホーム", "サンプル設計事務所",
        "見本リフォーム", "例題開発株式会社", "架空ハウジング", "試験工業所", "サンプル建材店", "見本不動産",
        "例題建設共同企業体", "架空基礎工業", "試験鋼材株式会社", "サンプル型枠", "見本圧接工業", "例題住宅",
        "架空コンクリート", "試験重機" };
    for (int i = 0; i < more.size(); ++i) {
        const int code = i < 17 ? 6 + i : 30 + i - 17;
        const QString n = QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
        all.push_back({ code, more[i], QStringLiteral("1%1-%2").arg(code, 2, 10, QLatin1Char('0')).arg(n),
            QStringLiteral("東京都見本区%1番地").arg(code), code % 3 == 0 ? QString() : QStringLiteral("見本ビル"),
            QStringLiteral("03-1000-%1").arg(n), code % 4 == 0 ? QString() : QStringLiteral("03-2000-%1").arg(n) });
    }
    return all;
}

fixtures::RegistrySpec registry()
{
    fixtures::RegistrySpec wanted;
    wanted.projects = {
        fixtures::project(1, "本町三丁目ビル新築工事",
            { { "取引先コード", 1 }, { "長い工事名", "本町三丁目ビル新築工事（ＲＣ造５階建）" }, { "SD10", 1 },
                { "SD13", 1 }, { "SD16", 1 }, { "SD19", 2 }, { "SD22", 2 }, { "SD25", 3 }, { "SD29", 3 } }),
        fixtures::project(2, "東町マンション建設工事",
            { { "取引先コード", 2 }, { "長い工事名", "東町マンション建設工事（ＳＲＣ造１２階建）" }, { "SD10", 1 },
                { "SD13", 1 }, { "SD16", 2 }, { "SD19", 2 }, { "SD22", 2 }, { "SD25", 2 } }),
        fixtures::project(
            3, "西浜倉庫増築工事", { { "取引先コード", 3 }, { "長い工事名", "西浜倉庫増築工事（Ｓ造平屋）" } }),
        fixtures::project(4, "南台小学校体育館改修工事",
            { { "取引先コード", 4 }, { "長い工事名", "南台小学校体育館改修工事（耐震補強）" } }),
        fixtures::project(
            5, "北野台住宅新築工事", { { "取引先コード", 5 }, { "長い工事名", "北野台住宅新築工事（木造２階建）" } }),
    };
    // Numbers free for new projects, as the reset leaves them: an empty name and a blank long name.
    for (int number = 6; number <= 10; ++number)
        wanted.projects.push_back(fixtures::project(number, {}, { { "長い工事名", " " } }));
    // Finished projects without data of their own, so that the reset has rows to page through (22 a page) and
    // numbers to mark by range.
    const QStringList places = { "見本町", "例題台", "架空浜", "試験坂" };
    const QStringList works = { "店舗新築工事", "共同住宅新築工事", "事務所改修工事", "工場増築工事", "擁壁工事" };
    for (int number = 11; number <= 30; ++number) {
        const QString name = places[number % places.size()] + works[number % works.size()];
        wanted.projects.push_back(fixtures::project(number, name,
            { { "取引先コード", 1 + number % 5 },
                { "長い工事名", name + QStringLiteral("（第%1期）").arg(number - 10) } }));
    }
    wanted.customers = customers();
    wanted.partNames = partNames({ "基礎", "基礎梁", "柱", "大梁", "小梁", "壁", "スラブ", "階段", "雑" });
    wanted.partNames2
        = partNames({ "独立基礎", "地中梁", "柱", "大梁", "小梁", "耐震壁", "床版", "階段", "パラペット" });
    return wanted;
}

fixtures::SiteSpec site(int project)
{
    // Floors 基礎階, 1, 2, 3 and Ｒ階; for project 2 one floor fewer.
    const std::vector<int> floors
        = project == 1 ? std::vector<int> { 0, 1, 2, 3, 76 } : std::vector<int> { 0, 1, 2, 76 };
    const int diameters[] = { 19, 22, 25, 29, 32 };
    fixtures::SiteSpec wanted;
    unsigned seed = 17u * static_cast<unsigned>(project);
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % range);
    };
    for (int floor : floors) {
        for (int part = 1; part <= 7; ++part) {
            if (floor == 0 && part > 2)
                continue; // the foundation level holds foundations and foundation beams only
            for (int i = 0; i < 3; ++i) {
                fixtures::ProcessingRow row;
                row.floor = floor;
                row.part = part;
                row.diameter = diameters[next(5)];
                row.joints = next(4) == 0 ? 0 : 2 + next(12);
                // Now and then a joint onto the next larger diameter.
                if (next(4) == 0 && row.diameter < 32)
                    row.otherDiameter = row.diameter == 19 ? 22
                        : row.diameter == 22               ? 25
                        : row.diameter == 25               ? 29
                                                           : 32;
                wanted.rows.push_back(row);
            }
            // Hoops and slab bars: too thin for pressure welding.
            wanted.rows.push_back({ .floor = floor, .part = part, .diameter = 13, .joints = 0 });
        }
    }
    if (project == 1) {
        // Joints that no weld kind holds, a D29 onto a D19 and a D19 onto a D16: counted nowhere, although the
        // stair on floor 3 gets its row.
        wanted.rows.push_back({ .floor = 2, .part = 3, .diameter = 29, .joints = 4, .otherDiameter = 19 });
        wanted.rows.push_back({ .floor = 3, .part = 8, .diameter = 19, .joints = 2, .otherDiameter = 16 });
    }
    wanted.scheduleDates = { "20240401", "20240415" };
    return wanted;
}

fixtures::TakeoffSpec takeoffTemplate()
{
    return fixtures::templateSpec(fixtures::SettingsLayout::Old, QStringLiteral("6.4"));
}

fixtures::TakeoffSpec newTakeoffTemplate()
{
    return fixtures::templateSpec(fixtures::SettingsLayout::New, QStringLiteral("6.6"));
}

fixtures::TakeoffSpec takeoff(int project)
{
    // A copy of the newer template with the project's own rows.
    fixtures::TakeoffSpec wanted = newTakeoffTemplate();
    const int base = project * 100;
    wanted.registrations = { { .part = 1, .shape = 1, .an = base + 1 }, { .part = 2, .shape = 0, .an = base + 2 },
        { .part = 3, .shape = 0, .an = base + 3 }, { .part = 4, .shape = 0, .an = base + 4 },
        { .part = 5, .shape = 0, .an = base + 5 }, { .part = 6, .shape = 0, .an = base + 6 },
        { .part = 7, .shape = 0, .an = base + 7 } };
    const auto an = [base](int offset) { return db::Value(base + offset); };
    wanted.rows = {
        { "基礎", { { "基礎形状番号", 1 }, { "入力NO", 0 }, { "データ", QString::number(base + 1) } } },
        { "基礎", { { "基礎形状番号", 1 }, { "入力NO", 1 }, { "データ", "F1" } } },
        { "柱", { { "登録AN", an(2) }, { "データ30", "自動" } } },
        { "柱", { { "登録AN", 0 }, { "データ30", "" } } },
        { "壁３", { { "登録AN", an(3) }, { "データ48", "自動" } } },
        { "壁スリット", { { "登録AN", an(3) } } },
        { "スラブ", { { "登録AN", an(4) }, { "データ99", "自動" } } },
        { "ボイドスラブ", { { "登録AN", an(4) }, { "データ99", "" } } },
        { "梁", { { "登録AN", an(5) }, { "入力38", "自動" } } },
        { "階段２", { { "登録AN", an(6) }, { "データ99", "" } } },
        { "手摺", { { "登録AN", an(7) }, { "データ40", "自動" } } },
    };
    return wanted;
}

fixtures::FloorPlanSpec floorPlan(int project)
{
    fixtures::FloorPlanSpec wanted;
    for (int floor = 1; floor <= (project == 1 ? 3 : 2); ++floor) {
        for (const QString& table : fixtures::floorPlanMarkTables())
            wanted.rows.push_back({ table, { { "階", floor }, { "参照番号", project * 100 + floor } } });
        for (const QString& table : fixtures::floorPlanManagementTables())
            wanted.rows.push_back(
                { table, { { "階", floor }, { "柱計算", 1 }, { "梁計算", 1 }, { "壁計算", 1 }, { "スラブ計算", 1 } } });
    }
    return wanted;
}

QString companyName()
{
    return QStringLiteral("見本鉄筋工業株式会社");
}

} // namespace krm::sample
