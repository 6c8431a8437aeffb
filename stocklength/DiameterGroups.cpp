/*
 * Turns table records and border switches into the group layout of the diameter column.
 * storedGroupsOf reads each diameter's group from the records, and bordersBetween turns those
 * group numbers into borders. The DiameterGroups constructor walks the borders from the top,
 * numbering the groups and stacking a button and a band for each, 500 twips per diameter.
 * groupColour picks the band colour by group number.
 */
#include "stocklength/DiameterGroups.h"

#include "stocklength/CombinationDatabase.h"

namespace krm::stocklength {
namespace {

// Template button and band of the diameter column, in twips.
constexpr int TemplateButtonTop = 540;
constexpr int TemplateBandTop = 500;
constexpr int DiameterPitch = 500;
constexpr int LastBandExtra = 40;

} // namespace

std::array<int, DiameterCount + 1> storedGroupsOf(const db::QueryResult& records)
{
    std::array<int, DiameterCount + 1> groupOf {};
    for (int record = 0; record < records.rowCount(); ++record) {
        const std::optional<qint64> diameter
            = Get_FieldNumber(records.at(record, column::Diameter)).toInteger(DecimalNumber::Rounding::HalfEven);
        const int index = diameter ? indexOfDiameter(*diameter) : 0;
        // The first record to set a slot wins. A group that reads as 0 leaves the slot open for a
        // later record.
        if (index == 0 || groupOf[index] != 0)
            continue;
        const DecimalNumber group = Get_FieldNumber(records.at(record, column::Group));
        groupOf[index] = int(group.toInteger(DecimalNumber::Rounding::HalfEven).value_or(0));
    }
    return groupOf;
}

Borders bordersBetween(const std::array<int, DiameterCount + 1>& groupOfDiameter)
{
    Borders borders {};
    // Example: groups {1, 1, 2, 0, 0, …} set borders[2] (between diameters 2 and 3) and borders[3]
    // (between 3 and 4); the equal zeros below set no more.
    int previous = groupOfDiameter[1];
    for (int index = 2; index <= DiameterCount; ++index) {
        if (groupOfDiameter[index] != previous) {
            borders[index - 1] = true;
            previous = groupOfDiameter[index];
        }
    }
    return borders;
}

DiameterGroups::DiameterGroups(const Borders& borders)
    : m_borders(borders)
{
    // The constructor never reads slot 0, but borders() returns the array, so slot 0 is cleared to
    // keep the rule that it is never set.
    m_borders[0] = false;
    int top = TemplateButtonTop - 60;
    int bandTop = TemplateBandTop - 30;
    int first = 1;
    // Each pass makes one group, from first down to the next set border. With borders 2 and 5 the
    // groups are 1–2, 3–5 and 6–12, with heights 1000, 1500 and 3500 and button tops 480, 1480 and
    // 2980.
    for (int group = 1; first <= DiameterCount; ++group) {
        int last = first;
        while (last < DiameterCount && !m_borders[last])
            ++last;
        for (int index = first; index <= last; ++index)
            m_groupOf[index] = group;
        const int height = (last - first + 1) * DiameterPitch;
        m_places.push_back({ top, height, bandTop, height, groupColour(group) });
        top += height;
        bandTop += height;
        first = last + 1;
    }
    // The loop always runs at least once, so m_places is never empty here.
    m_places.back().bandHeight += LastBandExtra;
}

std::vector<int> DiameterGroups::diametersOf(int group) const
{
    std::vector<int> indexes;
    for (int index = 1; index <= DiameterCount; ++index) {
        if (m_groupOf[index] == group)
            indexes.push_back(index);
    }
    return indexes;
}

QColor groupColour(int group)
{
    static const QColor colours[]
        = { QColor(255, 255, 224), QColor(192, 255, 255), QColor(255, 224, 192), QColor(255, 192, 255),
              QColor(192, 192, 255), QColor(192, 255, 192), QColor(255, 192, 192), QColor(128, 255, 255),
              QColor(255, 192, 128), QColor(255, 128, 255), QColor(255, 255, 128), QColor(128, 255, 128) };
    // Group 13 would take group 1's colour again.
    return colours[(group - 1) % DiameterCount];
}

} // namespace krm::stocklength
