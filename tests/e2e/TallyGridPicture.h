#pragma once
// The panes of Velmo's tally grid in a screenshot of its window, found by their blue headings: what the user sees
// of each pane's rows, read from the pixels alone.

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace krm::e2e {

// One pane: the columns its heading spans, its white cell area from below the heading to above any scroll bar,
// and the text lines drawn there (top and bottom pixel row of each), from the top.
struct PaneInPicture {
    int left = 0;
    int right = 0;
    int cellsTop = 0;
    int cellsBottom = 0;
    std::vector<std::pair<int, int>> lines;
};

// The panes from left to right; none when the picture shows no heading.
std::vector<PaneInPicture> panesIn(const QImage& image);

// For a failure message: each pane's columns, cell bottom and lines.
QString describe(const std::vector<PaneInPicture>& panes);

} // namespace krm::e2e
