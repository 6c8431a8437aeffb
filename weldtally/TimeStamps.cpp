/*
 * Builds the zero-padded yyyyMMdd and HHmmss save stamps from one date-time, and the unpadded
 * numbers the date boxes show.
 */
#include "weldtally/TimeStamps.h"

namespace krm::weldtally {

TimeStamps TimeStamps::of(const QDateTime& moment)
{
    return { moment.date().toString(QStringLiteral("yyyyMMdd")), moment.time().toString(QStringLiteral("HHmmss")) };
}

DateBoxTexts DateBoxTexts::of(const QDate& date)
{
    return { QString::number(date.year()), QString::number(date.month()), QString::number(date.day()) };
}

} // namespace krm::weldtally
