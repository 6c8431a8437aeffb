#pragma once
// The frame of the reset window's tests: a drive tree with a registry and a site database, scripted boxes,
// the per-user settings store of the tree, and the window started on them.

#include "db/Database.h"
#include "fixtures/RegistryBuilder.h"
#include "platform/SettingsStore.h"
#include "reset/ResetWindow.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace krm::testing {

class ResetWindowTest : public ::testing::Test {
protected:
    void SetUp() override { tree.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB"), "site"); }

    // Projects 1 to count named 工事n with the long name 長い工事n.
    static std::vector<fixtures::ProjectSpec> projects(int count)
    {
        std::vector<fixtures::ProjectSpec> rows;
        for (int number = 1; number <= count; ++number)
            rows.push_back(fixtures::project(number, QStringLiteral("工事%1").arg(number),
                { { "長い工事名", QStringLiteral("長い工事%1").arg(number) } }));
        return rows;
    }

    void office(std::vector<fixtures::ProjectSpec> rows, std::vector<int> sdCodes = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })
    {
        QFile::remove(registryPath());
        fixtures::buildRegistry(registryPath(), { .projects = std::move(rows), .sdCodes = std::move(sdCodes) });
    }

    QString registryPath() const { return tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")); }

    db::Database registry() const { return db::Database::open(registryPath()); }

    // 予備 of a project as the registry holds it.
    db::Value flagOf(int number) const
    {
        return registry()
            .query(QStringLiteral("SELECT 予備 FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) })
            .at(0, 0);
    }

    // The numbers whose 予備 is 1, in order.
    std::vector<int> flagged() const
    {
        std::vector<int> numbers;
        const db::QueryResult rows
            = registry().query(QStringLiteral("SELECT 番号 FROM 工事テーブル WHERE 予備 = 1 ORDER BY 番号"));
        for (const auto& row : rows.rows())
            numbers.push_back(static_cast<int>(row.at(0).integer()));
        return numbers;
    }

    std::unique_ptr<reset::ResetWindow> made()
    {
        return std::make_unique<reset::ResetWindow>(testServices(boxes, launcher));
    }

    std::unique_ptr<reset::ResetWindow> started(bool expectWindow = true)
    {
        auto window = made();
        EXPECT_EQ(expectWindow, window->startUp());
        if (expectWindow)
            showAndActivate(window.get());
        return window;
    }

    TempDriveTree tree;
    ScriptedMessageBoxes boxes;
    RecordingProcessLauncher launcher;
    IniSettingsStore settings;
};

} // namespace krm::testing
