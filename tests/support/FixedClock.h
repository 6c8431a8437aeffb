#pragma once
// A clock pinned to one moment, for stamps and archive times that tests compare byte for byte.

#include "platform/Clock.h"

namespace krm::testing {

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0)))
        : m_moment(moment)
    {
    }
    QDateTime now() const override { return m_moment; }
    void set(QDateTime moment) { m_moment = moment; }

private:
    QDateTime m_moment;
};

} // namespace krm::testing
