#pragma once
// The system clock behind date and time stamps ("yyyymmdd", "hhnnss") and archive time stamps; tests pin it.

#include <QDateTime>

namespace krm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The one system clock of a program.
inline const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

} // namespace krm
