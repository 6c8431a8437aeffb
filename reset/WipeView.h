#pragma once
// What the wipe of a project shows while it works, on the reset window: the status line MSGTXT, the notice
// Label3, the progress bar ProgressBar1 and the busy mouse pointer. Every change is drawn at once: the wipe
// does not hand control to the window system while it works.

#include <QString>

namespace krm::reset {

class WipeView {
public:
    virtual ~WipeView() = default;
    // MSGTXT; the wipe clears it with one blank.
    virtual void showStatus(const QString& text) = 0;
    // Label3, hidden while the site data are emptied and while the registry row is updated.
    virtual void setNoticeVisible(bool visible) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual int progressValue() const = 0;
    virtual int progressMaximum() const = 0;
    virtual void setBusyPointer(bool busy) = 0;
};

// The busy pointer for as long as it lives, whatever ends the step.
class BusyPointer {
public:
    explicit BusyPointer(WipeView& view)
        : m_view(view)
    {
        m_view.setBusyPointer(true);
    }
    ~BusyPointer() { m_view.setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    WipeView& m_view;
};

} // namespace krm::reset
