// The tally grid as it is drawn: the three panes show the same rows at the top, in the middle and at the end of
// the tally, in every display option and whichever way the user scrolls (wheel, keys, scroll bar, ↑/↓), the
// column pages keep the rows, and the grid is high enough for every row up to 18 data rows, also of a loaded
// tally.

#include "tests/weldtally/ModalDialogs.h"
#include "tests/weldtally/TallyGridGeometry.h"
#include "tests/weldtally/TallyWindowFixture.h"

#include "weldtally/SavedTallies.h"
#include "weldtally/TallyGridView.h"
#include "weldtally/WeldKinds.h"

#include "tests/support/Screenshot.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <vector>

namespace krm::weldtally {
namespace {

using testing::child;
using testing::everyRowShown;
using testing::panesInStep;
using testing::weld;
using Rows = std::vector<fixtures::ProcessingRow>;

// A tally of that many data rows over floors of five parts; the rows take the first `kinds` weld kinds in turn.
Rows tallyOf(int dataRows, int kinds)
{
    // Row i lies on floor 1 + i / 5 at part 1 + i % 5, with 1 + i joints, so every row counts. For
    // example, i = 7 gives floor 2, part 3.
    Rows rows;
    for (int i = 0; i < dataRows; ++i) {
        const int code = weldKinds()[static_cast<size_t>(i % kinds)].code;
        const int floor = 1 + i / 5;
        const int part = 1 + i % 5;
        // A pair code is split into its two diameters, for example 1922 into 19 with other 22.
        rows.push_back(code < 100 ? weld(floor, part, code, 1 + i) : weld(floor, part, code / 100, 1 + i, code % 100));
    }
    return rows;
}

enum class Scroller { Wheel, Keys, ScrollBar, Buttons };

const char* nameOf(Scroller scroller)
{
    switch (scroller) {
    case Scroller::Wheel:
        return "wheel";
    case Scroller::Keys:
        return "keys";
    case Scroller::ScrollBar:
        return "scroll bar";
    case Scroller::Buttons:
        return "buttons";
    }
    // Reached only for a value outside the enum.
    return "";
}

enum class Place { Middle, End, Top };

class TallyGridScrollingTest : public testing::TallyWindowFixture {
protected:
    // The panes lay themselves out over a few rounds of posted events, as they do between a user's actions.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Wheel notches over a pane (negative: towards the end), one event each as a mouse gives them.
    static void wheel(QTableView* pane, int notches)
    {
        // One 120-unit event per notch, with a positive delta towards the top. The grid settles
        // after each one.
        for (int i = 0; i < std::abs(notches); ++i) {
            const QPointF at(5, 5);
            QWheelEvent event(at, pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pane->viewport(), &event);
            settle();
        }
    }

    // The vertical scroll bar the user sees: the right pane's, or the middle pane's without a right pane.
    static QScrollBar* shownBar(TallyWindow& window)
    {
        TallyGridView& grid = window.grid();
        // The right pane's bar, or the middle pane's when the right pane is hidden.
        return (grid.pane(2)->isHidden() ? grid.pane(1) : grid.pane(2))->verticalScrollBar();
    }

    static void key(TallyWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.grid().pane(1), key, modifiers);
        settle();
    }

    // Scrolls towards a place the way a user does with that means; false when the tally offers no such means.
    bool scroll(TallyWindow& window, Scroller scroller, Place place, int step)
    {
        TallyGridView& grid = window.grid();
        switch (scroller) {
        case Scroller::Wheel: {
            // Each place over another pane: the wheel works on every one.
            QTableView* pane = grid.pane(step % 3 == 2 && grid.pane(2)->isHidden() ? 1 : step % 3);
            // Four notches down reach the middle, 20 down the end and 20 up the top.
            wheel(pane, place == Place::Middle ? -4 : place == Place::End ? -20 : 20);
            return true;
        }
        case Scroller::Keys:
            if (place == Place::Middle) {
                QTableView* middle = grid.pane(1);
                middle->setFocus();
                // Starts from the first shown column so the current index is a visible cell.
                int column = 0;
                while (middle->isColumnHidden(column))
                    ++column;
                middle->setCurrentIndex(middle->model()->index(0, column));
                // Thirty Down presses from row 0 move into the middle of a long tally.
                for (int i = 0; i < 30; ++i)
                    key(window, Qt::Key_Down);
            } else {
                key(window, place == Place::End ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
            }
            return true;
        case Scroller::ScrollBar: {
            QScrollBar* bar = shownBar(window);
            // With no bar shown there is nothing to scroll. Returning false ends the places for
            // this scroller.
            if (bar->isHidden())
                return false;
            if (place == Place::Middle) {
                for (int i = 0; i < 12; ++i) // clicks on its down arrow
                    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            } else {
                // Dragged to its end.
                bar->triggerAction(
                    place == Place::End ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum);
            }
            settle();
            return true;
        }
        case Scroller::Buttons: {
            auto* down = child<QPushButton>(&window, QStringLiteral("ScrollDown"));
            auto* up = child<QPushButton>(&window, QStringLiteral("ScrollUp"));
            // Hidden scroll buttons mean the tally offers none.
            if (down->isHidden())
                return false;
            // One click for the middle, three to reach the end or the top.
            for (int i = 0; i < (place == Place::Middle ? 1 : 3); ++i) {
                (place == Place::Top ? up : down)->click();
                settle();
            }
            return true;
        }
        }
        return false;
    }
};

TEST_F(TallyGridScrollingTest, ThePanesShowTheSameRowsWhereverTheyAreScrolled)
{
    struct Tally {
        int dataRows;
        int kinds; // weld kinds with joints: from 10 on, option 0 has a right pane
    };
    // 11 and 18 rows fit without scrolling, 42 rows scroll. Kind counts of 9 and of 10 or more
    // decide whether option 0 shows a right pane.
    for (const Tally& tally :
        { Tally { 11, 23 }, Tally { 11, 9 }, Tally { 18, 9 }, Tally { 18, 14 }, Tally { 42, 23 }, Tally { 42, 12 } }) {
        testing::TallyTestOffice fresh;
        fresh.build(tallyOf(tally.dataRows, tally.kinds));
        auto window = startWindow();
        TallyGridView& grid = window->grid();
        // The totals row follows the data rows, so its index equals their count.
        const int totals = tally.dataRows;
        for (int option : { 0, 1, 2 }) {
            child<QRadioButton>(window.get(), QStringLiteral("Opt%1").arg(option))->click();
            settle();
            for (Scroller scroller : { Scroller::Wheel, Scroller::Keys, Scroller::ScrollBar, Scroller::Buttons }) {
                SCOPED_TRACE(::testing::Message() << tally.dataRows << " rows, " << tally.kinds << " kinds, option "
                                                  << option << ", " << nameOf(scroller));
                // Each scroller starts at the top, because the previous one ended with Top or
                // never scrolled.
                ASSERT_TRUE(panesInStep(grid)) << "at the top";
                ASSERT_EQ(0, grid.topRow());
                int step = 0;
                for (Place place : { Place::Middle, Place::End, Place::Top }) {
                    if (!scroll(*window, scroller, place, step++))
                        break;
                    const char* where = place == Place::Middle ? "in the middle"
                        : place == Place::End                  ? "at the end"
                                                               : "at the top";
                    ASSERT_TRUE(panesInStep(grid)) << where;
                    // Up to 18 rows nothing may scroll away: every row stays drawn.
                    if (tally.dataRows <= 18) {
                        EXPECT_TRUE(everyRowShown(grid)) << where;
                        continue;
                    }
                    for (int pane = 0; pane < 3; ++pane) {
                        if (grid.pane(pane)->isHidden())
                            continue;
                        const std::map<int, int> rows = testing::wholeRows(grid, pane);
                        if (place == Place::Middle) {
                            // In the middle, row 0 has left the view and the totals row is not yet
                            // in it.
                            EXPECT_GT(rows.begin()->first, 0) << where << " pane " << pane;
                            EXPECT_FALSE(rows.contains(totals)) << where << " pane " << pane;
                        } else if (place == Place::End) {
                            EXPECT_TRUE(rows.contains(totals)) << where << ": the totals row in pane " << pane;
                        } else {
                            EXPECT_EQ(0, rows.begin()->first) << where << " pane " << pane;
                        }
                    }
                }
            }
        }
        if (tally.dataRows == 42 && tally.kinds == 23)
            testing::saveScreenshot(window.get(), QStringLiteral("velmo-42-rows-option-2-top"));
    }
}

TEST_F(TallyGridScrollingTest, TheColumnPagesKeepTheRows)
{
    office.build(tallyOf(42, 23));
    auto window = startWindow();
    TallyGridView& grid = window->grid();
    auto* arrow = child<QPushButton>(window.get(), QStringLiteral("ScrollHorizontal"));
    // Options 0 and 2 offer the column-page arrow, so both are tried.
    for (int option : { 0, 2 }) {
        SCOPED_TRACE(option);
        child<QRadioButton>(window.get(), QStringLiteral("Opt%1").arg(option))->click();
        settle();
        ASSERT_TRUE(arrow->isVisible());
        // Twenty notches down go to the end, so top is above 0 before paging.
        wheel(grid.pane(1), -20);
        const int top = grid.topRow();
        ASSERT_GT(top, 0);
        // The first click pages across and shows ←, the second pages back and shows →. Neither
        // click moves the top row, and the totals row 42 stays in pane 0.
        for (const char* caption : { "←", "→" }) {
            arrow->click();
            settle();
            EXPECT_EQ(QString::fromUtf8(caption), arrow->text());
            EXPECT_EQ(top, grid.topRow());
            EXPECT_TRUE(panesInStep(grid)) << caption;
            EXPECT_TRUE(testing::wholeRows(grid, 0).contains(42)) << caption;
        }
    }
    testing::saveScreenshot(window.get(), QStringLiteral("velmo-42-rows-paged-at-the-end"));
}

TEST_F(TallyGridScrollingTest, TheGridIsHighEnoughForItsRows)
{
    for (int dataRows : { 1, 5, 15, 17, 18, 19, 42 }) {
        for (int kinds : { 9, 23 }) {
            SCOPED_TRACE(::testing::Message() << dataRows << " rows, " << kinds << " kinds");
            testing::TallyTestOffice fresh;
            // The kind count is capped by the row count, so no kind is asked for beyond the rows.
            fresh.build(tallyOf(dataRows, std::min(kinds, dataRows)));
            auto window = startWindow();
            TallyGridView& grid = window->grid();
            for (int option : { 0, 1, 2 }) {
                child<QRadioButton>(window.get(), QStringLiteral("Opt%1").arg(option))->click();
                settle();
                if (dataRows <= 18) {
                    EXPECT_TRUE(everyRowShown(grid)) << "option " << option;
                } else {
                    // Beyond 18 rows, the middle pane draws exactly MaxShownRows whole rows.
                    EXPECT_EQ(TallyGridView::MaxShownRows, testing::wholeRows(grid, 1).size()) << "option " << option;
                    EXPECT_TRUE(panesInStep(grid)) << "option " << option;
                }
                // The guide below the grid is never covered.
                EXPECT_LT(grid.geometry().bottom(), child<QLabel>(window.get(), QStringLiteral("GuideLabel"))->y());
            }
            if (dataRows == 18 && kinds == 23)
                testing::saveScreenshot(window.get(), QStringLiteral("velmo-18-rows-option-2"));
        }
    }
}

TEST_F(TallyGridScrollingTest, TheRowsStandOneAndAFifthFontHeightsApart)
{
    testing::TallyTestOffice fresh;
    fresh.build(tallyOf(18, 9));
    auto window = startWindow();
    TallyGridView& grid = window->grid();
    for (int pane = 0; pane < 3; ++pane) {
        SCOPED_TRACE(pane);
        if (grid.pane(pane)->isHidden())
            continue;
        // The expected row pitch is 1.2 font heights, rounded to whole pixels.
        const int rowHeight = static_cast<int>(std::lround(QFontMetrics(grid.pane(pane)->font()).height() * 1.2));
        const std::map<int, int> rows = testing::wholeRows(grid, pane);
        // 18 data rows plus the totals row. Their 18 gaps must all equal the pitch.
        ASSERT_EQ(19u, rows.size());
        std::vector<int> apart;
        for (auto row = std::next(rows.begin()); row != rows.end(); ++row)
            apart.push_back(row->second - std::prev(row)->second);
        EXPECT_EQ(std::vector<int>(18, rowHeight), apart);
    }
}

TEST_F(TallyGridScrollingTest, TheGridIsHighEnoughForTheRowsOfALoadedTally)
{
    for (int dataRows : { 15, 16, 17, 18 }) {
        SCOPED_TRACE(::testing::Message() << dataRows << " rows");
        testing::TallyTestOffice fresh;
        fresh.build(tallyOf(dataRows, 9));
        auto window = startWindow();
        // The built grid is saved directly, so loading it gives the window a tally of the same
        // number of rows.
        saveTally(window->session().site(),
            { { QStringLiteral("20240506"), QStringLiteral("100000") }, QStringLiteral("保存"), std::nullopt,
                std::nullopt, {} },
            window->session().grid);
        // F3 and Enter on the one saved name load it.
        bool ran = false;
        // The only saved name is current, so Return in the load dialog loads it.
        testing::onDialog([](QDialog&) { testing::pressKey(Qt::Key_Return); }, &ran);
        testing::pressKey(Qt::Key_F3);
        ASSERT_TRUE(ran);
        settle();
        // The loaded grid has the rows that were saved.
        ASSERT_EQ(dataRows, window->session().grid.dataRowCount());
        TallyGridView& grid = window->grid();
        EXPECT_TRUE(everyRowShown(grid)) << "as loaded";
        for (int option : { 0, 1, 2 }) {
            child<QRadioButton>(window.get(), QStringLiteral("Opt%1").arg(option))->click();
            settle();
            EXPECT_TRUE(everyRowShown(grid)) << "option " << option;
        }
    }
}

} // namespace
} // namespace krm::weldtally
