#pragma once
// Long steps (copying volumes block by block) let the window system process pending events so that windows
// repaint. User input to the program's own windows is kept out while such a step runs: no second run, no exit
// in the middle of a write. A box or prompt that the step itself shows takes keys and clicks as usual.
//
// The logic calls pump(); the real pump (forms/QtEventPump.h) lives for one step. Tests use NullEventPump or
// count the calls.

#include <functional>
#include <memory>

namespace krm {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void pump() = 0;
};

class NullEventPump final : public EventPump {
public:
    void pump() override { }
};

// Makes the pump of one step (a run): the programs make the real one, tests a null or counting one.
using EventPumpFactory = std::function<std::unique_ptr<EventPump>()>;

} // namespace krm
