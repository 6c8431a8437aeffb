#pragma once
// The process-wide switch that lets tests plant triggers as fault fixtures (Database.h: no connection runs a
// trigger otherwise).

namespace krm::db {

// Tests plant a trigger as a fault fixture, to make one statement fail after others succeeded. While an object
// of this class lives, connections opened in this process run triggers. The programs never make one.
class FaultFixtureTriggers {
public:
    FaultFixtureTriggers();
    ~FaultFixtureTriggers();
    FaultFixtureTriggers(const FaultFixtureTriggers&) = delete;
    FaultFixtureTriggers& operator=(const FaultFixtureTriggers&) = delete;

    // True while an object of this class lives.
    static bool areOn();
};

} // namespace krm::db
