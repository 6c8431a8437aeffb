#pragma once
// A wipe view for tests: it keeps the progress bar's state as a bar would, and records every status text, the
// notice's and the bar's visibility and the busy pointer.

#include "reset/WipeView.h"

#include <QStringList>

#include <vector>

namespace krm::testing {

class RecordingWipeView final : public reset::WipeView {
public:
    void showStatus(const QString& text) override { statuses << text; }
    void setNoticeVisible(bool visible) override
    {
        noticeVisible = visible;
        noticeChanges.push_back(visible);
    }
    void setProgressVisible(bool visible) override
    {
        progressVisible = visible;
        progressShown.push_back(visible);
    }
    void setProgressRange(int lowest, int highest) override
    {
        minimum = lowest;
        maximum = highest;
    }
    void setProgressValue(int now) override
    {
        value = now;
        values.push_back(now);
    }
    int progressValue() const override { return value; }
    int progressMaximum() const override { return maximum; }
    void setBusyPointer(bool busy) override { busyDepth += busy ? 1 : -1; }

    QStringList statuses;
    bool noticeVisible = true;
    std::vector<bool> noticeChanges;
    bool progressVisible = false;
    std::vector<bool> progressShown;
    int minimum = 0;
    int maximum = 100;
    int value = 0;
    std::vector<int> values;
    int busyDepth = 0; // 0 when every busy pointer was put back
};

} // namespace krm::testing
