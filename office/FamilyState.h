#pragma once
// What the start-up of the backup, restore and reset programs leaves for the rest of the program: the open
// registry database, the settings-file value of the selected site database and the selected project.

#include "db/Database.h"

#include <QString>

#include <optional>

namespace krm {

struct FamilyState {
    std::optional<db::Database> registryDb; // RegistryDb
    QString siteDbName; // SiteDbName
    qint32 currentProjectNo = 0; // CurrentProjectNo

    db::Database& registry() { return *registryDb; }
};

} // namespace krm
