/*
 * Converts between diameter indexes 1..12, their millimetre values and their column labels.
 */
#include "stocklength/Diameters.h"

namespace krm::stocklength {

int diameterOf(int index)
{
    // at() throws for an index outside 1..12.
    return DiameterMillimetres.at(index - 1);
}

int indexOfDiameter(qint64 millimetres)
{
    for (int index = 1; index <= DiameterCount; ++index) {
        if (DiameterMillimetres[index - 1] == millimetres)
            return index;
    }
    return 0;
}

QString diameterLabel(int index)
{
    return QStringLiteral("D%1").arg(diameterOf(index));
}

} // namespace krm::stocklength
