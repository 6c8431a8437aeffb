#pragma once
// The start-up steps shared by the backup, restore and reset programs. Each program runs them in its own
// order, with its own steps between them (its own start-up, called by its window's load handler).

#include "office/FamilyState.h"

namespace krm {

class MessageBoxes;
class ProcessLauncher;

// What a program's start-up asks of its window between the steps.
class StartUpView {
public:
    virtual ~StartUpView() = default;
    // CenterForm and key preview on.
    virtual void centreAndPreviewKeys() = 0;
};

class FamilyStartUp {
public:
    FamilyStartUp(FamilyState& state, MessageBoxes& boxes, ProcessLauncher& launcher)
        : m_state(state)
        , m_boxes(boxes)
        , m_launcher(launcher)
    {
    }

    // The shared steps up to the selected project, in their order: Check_SiteDatabase, Read_SiteDbName,
    // Open_RegistryDb, Find_SelectedProject. False when the program must end.
    bool findProject();

    // Check_SiteDatabase: true when \KRM\DATA\ holds a file whose name begins with "genba". Otherwise shows
    // "データーベースファイルが存在しません。" / "作成して下さい。", starts \KRM\DBTOOL\DB.exe without waiting
    // and gives false: the program ends without showing a window.
    bool checkSiteDatabase();

    // Read_SiteDbName: writes [データ] 選択ＤＢ名=GENBA001.MDB when STEEL.INI does not exist, then reads the
    // key (buffer of 80) into SiteDbName. A settings file that cannot be read or written is reported and
    // start-up goes on with an empty name (no project is then selected).
    void readSiteDbName();

    // Open_RegistryDb: opens \KRM\DATA\BEXLIN.MDB and makes sure 工事テーブル and T_SD can be read. On failure
    // shows "データベースを開けません。" + CR + the engine's error text and gives false: the program ends.
    bool openRegistryDb();

    // Find_SelectedProject: CurrentProjectNo = 番号 of the first project whose データパス equals SiteDbName
    // (without regard to case, as the engine compares), else 0.
    void findSelectedProject();

    // Check_SdNames: "ＳＤ名が登録されていません。" once for each code 1..count missing from T_SD.
    void checkSdNames(int count);

private:
    FamilyState& m_state;
    MessageBoxes& m_boxes;
    ProcessLauncher& m_launcher;
};

} // namespace krm
