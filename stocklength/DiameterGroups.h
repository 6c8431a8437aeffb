#pragma once
// The split of the twelve diameters into groups of neighbours. A border between diameter k and k + 1 (k 1..11)
// ends a group; the groups are numbered 1 to borders + 1 from the top. On the screen every group has a button
// and a coloured band as high as its diameters (500 twips each).

#include "db/QueryResult.h"
#include "stocklength/Diameters.h"

#include <QColor>

#include <array>
#include <vector>

namespace krm::stocklength {

using Borders = std::array<bool, DiameterCount>; // element k (1..11): border below diameter k; 0 is never set

// The group number each diameter index 1..12 had in the table (0: no rows), from the records of
// "SELECT グループ, 太さ ... GROUP BY グループ, 太さ" in their order: a diameter found in two groups keeps the first.
std::array<int, DiameterCount + 1> storedGroupsOf(const db::QueryResult& records);

// A border wherever a diameter's stored group differs from the one above it, so a diameter without rows is
// split from neighbours that have rows and neighbouring diameters without rows stay together.
Borders bordersBetween(const std::array<int, DiameterCount + 1>& groupOfDiameter);

// Where a group's button and band stand in the diameter column, in twips.
struct GroupPlace {
    int buttonTop = 0;
    int height = 0; // of button and band
    int bandTop = 0;
    int bandHeight = 0; // the last band reaches 40 further
    QColor colour;
};

class DiameterGroups {
public:
    DiameterGroups() = default;
    // Build_GroupButtons: the groups that the borders make.
    explicit DiameterGroups(const Borders& borders);

    const Borders& borders() const { return m_borders; }
    int groupCount() const { return int(m_places.size()); }
    // Group 1..groupCount of diameter index 1..12.
    int groupOf(int diameterIndex) const { return m_groupOf.at(diameterIndex); }
    // Diameter indexes of group g, top to bottom (none for a number no group has).
    std::vector<int> diametersOf(int group) const;
    const GroupPlace& place(int group) const { return m_places.at(group - 1); }

private:
    Borders m_borders {};
    std::array<int, DiameterCount + 1> m_groupOf {};
    std::vector<GroupPlace> m_places;
};

// The band colour of group 1..12.
QColor groupColour(int group);

} // namespace krm::stocklength
