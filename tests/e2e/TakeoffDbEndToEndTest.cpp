// Vintra and Sevrin as a user runs them: started in an X server on the sample office, Sevrin driven only by keys.

#include "tests/e2e/EndToEndSupport.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

namespace krm::e2e {
namespace {

const QString kConverterCaption = QStringLiteral("データコンバート");
const QString kSelectorCaption = QStringLiteral("現場別標準仕様書の選択");

class TakeoffDbEndToEndTest : public EndToEndTest {
protected:
    // Vintra started and left to end by itself.
    void convert()
    {
        QString window;
        auto program = start(QStringLiteral("Vintra"), kConverterCaption, window);
        ASSERT_FALSE(window.isEmpty());
        x.screenshot(window, QStringLiteral("e2e-Vintra"));
        ASSERT_TRUE(program->waitForExit());
        EXPECT_FALSE(program->crashed()) << program->output().toStdString();
        EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    }
};

TEST_F(TakeoffDbEndToEndTest, VintraConvertsTheTemplateAndEndsByItself)
{
    const QByteArray oldTemplate = tree.readFile(testing::TemplatePath);
    convert();
    EXPECT_FALSE(tree.exists(testing::NewTemplatePath));
    EXPECT_EQ(oldTemplate, tree.readFile(testing::BackupPath));
    // The template in use is the newer one with the settings of the old one.
    EXPECT_EQ(fixtures::numberedRow(20, 1), testing::firstRow(tree.host(testing::TemplatePath), "基礎共通仕様"));
    EXPECT_EQ(fixtures::settingsFieldCount("柱共通仕様", fixtures::SettingsLayout::New),
        static_cast<int>(testing::firstRow(tree.host(testing::TemplatePath), "柱共通仕様").size()));
}

TEST_F(TakeoffDbEndToEndTest, ASecondVintraSaysThereIsNoNewTemplateAndChangesNothing)
{
    convert();
    const auto before = driveContents(tree, QLatin1Char('c'));
    QString window;
    auto program = start(QStringLiteral("Vintra"), kConverterCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.answerBox(program->pid(), QStringLiteral("^-- 確認メッセージ --$"), { "Return" },
        QStringLiteral("e2e-Vintra-no-new-template"));
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    expectSameFiles(before, driveContents(tree, QLatin1Char('c')));
}

TEST_F(TakeoffDbEndToEndTest, SevrinCopiesTheSetChosenByKeys)
{
    const QString takeoff = tree.host(QStringLiteral("c:\\KRM\\DATA\\Hiroi001.mdb"));
    QString window;
    auto program = start(QStringLiteral("Sevrin"), kSelectorCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(window, QStringLiteral("e2e-Sevrin"));
    // Set 1 is selected at start; Down twice to 民間仕様 (set 3), Tab to OK, Enter.
    x.keys(window, { "Down", "Down", "Tab", "Return" });
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    EXPECT_EQ(std::vector<db::Value>({ 3 }), testing::firstRow(takeoff, "Sevrin№"));
    EXPECT_EQ(testing::firstRow(takeoff, "鉄筋初期設定３"), testing::firstRow(takeoff, "鉄筋基本値"));
    EXPECT_EQ(testing::firstRow(takeoff, "手摺初期設定３"), testing::firstRow(takeoff, "手摺共通仕様"));
}

} // namespace
} // namespace krm::e2e
