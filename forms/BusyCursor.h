#pragma once
// The hourglass of a window's long step (mouse pointer 11): the wait cursor over the whole program while it is
// on. Switching it on or off twice in a row changes nothing, and the object switches it off when it goes.

namespace krm {

class BusyCursor {
public:
    BusyCursor() = default;
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void set(bool busy);

private:
    bool m_on = false;
};

} // namespace krm
