#pragma once
// The date and time stamps of the weld tally, "yyyymmdd" and "hhnnss" (hours 00-23), and the plain numbers the
// date boxes show. One reading of the clock gives both stamps of a save, so they always belong together.

#include <QDateTime>
#include <QString>

namespace krm::weldtally {

struct TimeStamps {
    QString date; // Get_DateStamp: "20240507"
    QString time; // Get_TimeStamp: "090503"

    static TimeStamps of(const QDateTime& moment);
};

// Year, month and day as the date boxes show them: "2024", "5", "7".
struct DateBoxTexts {
    QString year;
    QString month;
    QString day;

    static DateBoxTexts of(const QDate& date);
};

} // namespace krm::weldtally
