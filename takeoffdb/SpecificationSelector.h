#pragma once
// What the specification-set selector does behind its window. The load removes the work files a killed run
// left in the data folder, finds the current project through STEEL.INI [データ] 選択ＤＢ名, makes its takeoff
// database Hiroi + characters 6 to 8 + .mdb as a copy of the template Hiroikhn.mdb when it does not exist (as
// the office copies a database others may be writing: a crashed writer's journal rolled back first, the copy
// checked, a copy that fails removed), and reads the names of the six sets from 仕様名. OK stores the chosen set
// number and copies the set (SpecificationSetCopy.h).
//
// All files are in the office's data folder \KRM\DATA of the current drive (OfficePaths.h). The hourglass is on while
// the load and OK work, off while a box shows. A database that another program is writing is waited for a short time
// and then named as in use. Every failure is a message; after it the program ends, with the takeoff database as it was.

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace krm {
class MessageBoxes;
} // namespace krm

namespace krm::takeoffdb {

// "Hiroi" + characters 6 to 8 of 選択ＤＢ名 + ".mdb" (GENBA012.MDB gives Hiroi012.mdb); nothing when 選択ＤＢ名 is
// not a site database's name (SiteDatabaseName.h), so no settings text reaches a file name unchecked.
std::optional<QString> takeoffDbNameFor(const QString& siteDbName);

class SpecificationSelector {
public:
    // showBusy: switches the window's hourglass on and off.
    using ShowBusy = std::function<void(bool busy)>;
    explicit SpecificationSelector(MessageBoxes& boxes, ShowBusy showBusy = {});

    // The load handler: false, after a message, when the program must end without showing its window.
    bool load();

    // SpecSetNames(1 to 6) at 0 to 5: the empty text for a set without a name. A 仕様名 without a row, or with
    // fewer than six fields, leaves the missing names empty.
    const std::array<QString, 6>& setNames() const { return m_setNames; }
    // The set whose button is selected at start: the first set with a name, 0 when none has one.
    int preselectedSet() const;

    // OK with the set of the selected button (0: none). Stores and copies it and gives true; a failure, or no
    // set to copy, is shown and gives false. The program ends after it either way.
    bool confirm(int set);

    // The takeoff database in work ("\Krm\Data\Hiroi001.mdb").
    const QString& takeoffDbPath() const { return m_takeoffDbPath; }

private:
    bool prepareTakeoffDatabase();
    bool readSetNames();
    void tell(const QString& text);
    // The last line of a box of OK that changed nothing in the takeoff database.
    QString unchangedText() const;

    MessageBoxes& m_boxes;
    ShowBusy m_showBusy;
    QString m_takeoffDbPath;
    std::array<QString, 6> m_setNames;
    // The takeoff database was made by this run's load.
    bool m_madeTakeoffDb = false;
};

} // namespace krm::takeoffdb
