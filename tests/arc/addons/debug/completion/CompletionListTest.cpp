/*
 * Exercises a completion list that filters candidates by the typed text, moves a highlight with
 * the keys and reports through callbacks. Keys are dispatched on the stage, and the list picks
 * them up there while it is visible. show hands over the candidates, set_filter narrows them and
 * refills the rows, and the callbacks append to `heard`, so the tests can compare the order of the
 * reports as well as their content.
 */
#include "arc/addons/debug/completion/CompletionList.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/addons/debug/completion/CompletionListEntry.h"
#include "arc/addons/debug/completion/CompletionListScrollBar.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Bitmap.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/text/EmbeddedFonts.h"
#include "dais/text/TextField.h"
#include "lang/PropertyTable.h"

namespace arc {
namespace {

using Names = std::vector<std::string>;

constexpr int ENTER = 13, ESCAPE = 27, UP = 38, DOWN = 40, LETTER_A = 65;

class CompletionListTest : public ::testing::Test {
protected:
    HeadlessStage stage{64, 64};
    // Tests clear this right before the step they check, so that reports from the steps before it
    // do not count.
    Names         heard;

    // The fonts are registered before a list makes its labels. A failed assertion here keeps the
    // test body from running.
    void SetUp() override { ASSERT_EQ(dais::EmbeddedFonts::registerAll(), 3); }

    /// A list on the stage whose callbacks write what they hear into `heard`.
    std::shared_ptr<CompletionList> makeList(int rows) {
        auto list = lang::make<CompletionList>(rows);
        // A missing item is written as "null", which keeps it apart from a candidate with an empty
        // name.
        auto text = [](const std::optional<std::string>& item) { return item.value_or("null"); };
        list->completed = lang::detached(
            [this, text](const std::optional<std::string>& item) { heard.push_back("completed " + text(item)); });
        list->selectionChanged = lang::detached(
            [this, text](const std::optional<std::string>& item) { heard.push_back("selected " + text(item)); });
        list->closed = lang::detached([this] { heard.push_back("closed"); });
        return list;
    }

    void press(int keyCode) {
        stage.stage->dispatchEvent(dais::KeyboardEvent(dais::KeyboardEvent::KEY_DOWN, true, false, 0, keyCode));
    }

    // Makes a new array on each call, so a list that keeps or reorders its candidates cannot
    // change those of a later show.
    static CompletionList::Items items(Names names) { return std::make_shared<Names>(std::move(names)); }

    // Pads to two digits, so that text order and number order agree: c09 comes before c10. This
    // holds for up to 100 names.
    static Names numbered(int count) {
        Names names;
        for (int i = 0; i < count; ++i) names.push_back((i < 10 ? "c0" : "c") + std::to_string(i));
        return names;
    }

    static Names labels(const CompletionList& list) {
        Names texts;
        for (const auto& entry : list.get_entries()) texts.push_back(entry->get_label()->get_text());
        return texts;
    }

    /// The rows that are highlighted.
    static std::vector<int> highlighted(const CompletionList& list) {
        // While collecting the rows it also checks that each background matches the row's selected
        // flag, so every caller tests the picture along with the state.
        std::vector<int> rows;
        for (size_t i = 0; i < list.get_entries().size(); ++i) {
            const auto& entry = list.get_entries()[i];
            if (entry->get_selected()) rows.push_back(static_cast<int>(i));
            EXPECT_EQ(entry->get_background()->get_bitmapData(), entry->get_selected()
                                                                     ? CompletionListEntry::highlightBitmapData().lock()
                                                                     : CompletionListEntry::normalBitmapData().lock());
        }
        return rows;
    }
};

TEST_F(CompletionListTest, CandidatesAreFilteredIgnoringCaseAndRankedByHowTheyStart) {
    struct Case {
        std::optional<std::string> filter;
        Names                      shown;
    };
    // An empty filter matches everything and keeps the given order. With "oo" the name "bar" drops
    // out and the rest come shortest first: 3, 4 and 5 letters.
    const Case cases[] = {
        {"fo", {"fo", "foo", "_foo", "xfooy"}},
        // Every rank is 0 with the upper-case text: shortest first.
        {"FO", {"fo", "foo", "_foo", "xfooy"}},
        {"", {"xfooy", "_foo", "bar", "foo", "fo"}},
        {"oo", {"foo", "_foo", "xfooy"}},
        {"_", {"_foo"}},
    };
    auto list = makeList(5);
    for (const Case& c : cases) {
        // Hands over a fresh unsorted array each time, so the order one case produced does not
        // feed into the next.
        list->show(0, items({"xfooy", "_foo", "bar", "foo", "fo"}));
        list->set_filter(c.filter);
        EXPECT_EQ(*list->get_items(), c.shown) << c.filter.value_or("null");
    }
    // Two leading underscores before the text give 1 and three give 2, one less than their number.
    // Any other character in front, like the x in the last line, gives 0.
    EXPECT_EQ(CompletionList::startsWithExt("__ab", "ab"), 1);
    EXPECT_EQ(CompletionList::startsWithExt("___", ""), 2);
    EXPECT_EQ(CompletionList::startsWithExt("x_ab", "ab"), 0);
}

TEST_F(CompletionListTest, DownScrollsTheRowsOneAtATimeAndStopsAtTheEnds) {
    auto list = makeList(10);
    list->show(12, items(numbered(25)));
    double barHeight = list->get_scrollBar()->get_height();
    // Ten rows of 20 pixels each.
    EXPECT_EQ(barHeight, 200);

    // The highlight goes from candidate 0 to candidate 10. The rows held 0 to 9, so they scroll by
    // one and the highlight stays on the last row.
    for (int i = 0; i < 10; ++i) press(DOWN);
    EXPECT_EQ(labels(*list), (Names{"c01", "c02", "c03", "c04", "c05", "c06", "c07", "c08", "c09", "c10"}));
    EXPECT_EQ(highlighted(*list), std::vector<int>{9});
    // The handle's height is the visible share, 10 of 25 candidates, or 80 of 200 pixels. Its
    // position is the share scrolled past, 1 of 25, or 8 pixels.
    EXPECT_DOUBLE_EQ(list->get_scrollBar()->get_handle()->get_scaleY(), 0.4 * barHeight);
    EXPECT_DOUBLE_EQ(list->get_scrollBar()->get_handle()->get_y(), 0.04 * barHeight);

    // Only 14 steps are left to the last candidate, so the other presses have no effect on the
    // index. The first visible index ends at 25 - 10 = 15.
    for (int i = 0; i < 30; ++i) press(DOWN);
    EXPECT_EQ(list->get_selectedIndex(), 24);
    EXPECT_EQ(list->get_lowerVisibleIndex(), 15);
    EXPECT_EQ(labels(*list).back(), "c24");
    // 15 of 25 puts the handle at 120, and its 80 pixels then end exactly at the bar's 200.
    EXPECT_DOUBLE_EQ(list->get_scrollBar()->get_handle()->get_y(), 0.6 * barHeight) << "the handle at the bottom";

    heard.clear();
    press(DOWN);
    EXPECT_EQ(list->get_selectedIndex(), 24) << "the highlight does not wrap to the top";
    EXPECT_EQ(heard, Names{"selected c24"}) << "the rows are still refreshed";

    for (int i = 0; i < 40; ++i) press(UP);
    EXPECT_EQ(list->get_selectedIndex(), 0) << "nor from the top to the bottom";
    EXPECT_EQ(labels(*list).front(), "c00");
    EXPECT_EQ(highlighted(*list), std::vector<int>{0});
    EXPECT_DOUBLE_EQ(list->get_scrollBar()->get_handle()->get_y(), 0);
}

TEST_F(CompletionListTest, FewerCandidatesThanRowsLeaveRowsEmptyAndTheHandleFull) {
    auto list = makeList(4);
    list->show(0, items({"alpha", "beta"}));
    EXPECT_EQ(labels(*list), (Names{"alpha", "beta", "", ""}));
    press(DOWN);
    // There is no third candidate, so this press leaves the highlight on row 1 and does not move
    // it onto an empty row.
    press(DOWN);
    EXPECT_EQ(highlighted(*list), std::vector<int>{1});
    // All candidates fit, so the handle takes the whole bar of 4 x 20 = 80 pixels.
    EXPECT_DOUBLE_EQ(list->get_scrollBar()->get_handle()->get_scaleY(), 80);
    EXPECT_DOUBLE_EQ(list->get_scrollBar()->get_handle()->get_y(), 0);
}

TEST_F(CompletionListTest, EnterReportsTheChoiceThenTheResetThenTheClose) {
    auto list = makeList(3);
    list->show(0, items({"one", "two", "three"}));
    list->set_filter("t");
    // The filter leaves "two" and "three", the shorter one first, so one step down selects
    // "three".
    press(DOWN);
    heard.clear();
    press(ENTER);
    // The choice is reported before closing clears the filter. That reset brings back all three
    // candidates and selects "one" again, and only then is the close reported.
    EXPECT_EQ(heard, (Names{"completed three", "selected one", "closed"}));
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(list->get_filter(), std::nullopt);

    heard.clear();
    press(DOWN);
    press(ENTER);
    press(LETTER_A);
    EXPECT_TRUE(heard.empty()) << "keys pressed while hidden do nothing";

    list->show(0, items({"one"}));
    heard.clear();
    press(ESCAPE);
    EXPECT_EQ(heard, (Names{"selected one", "closed"})) << "closing refills the rows before it reports";
}

TEST_F(CompletionListTest, AFilterThatMatchesNothingClosesTheList) {
    auto list = makeList(3);
    list->show(0, items({"one", "two"}));
    heard.clear();
    list->set_filter("z");
    EXPECT_FALSE(list->get_visible());
    // The close happens in the middle of set_filter. It refills the rows with all candidates and
    // reports "one", then reports the close. After that set_filter finishes with its own empty
    // result and reports null.
    EXPECT_EQ(heard, (Names{"selected one", "closed", "selected null"}));
    EXPECT_TRUE(list->get_items()->empty());
    EXPECT_EQ(highlighted(*list), std::vector<int>{}) << "no row shows a candidate to highlight";
    const auto& handle = list->get_scrollBar()->get_handle();
    EXPECT_EQ(handle->get_scaleY(), 60) << "with nothing to scroll the handle fills the bar";
    EXPECT_EQ(handle->get_y(), 0);
}

TEST_F(CompletionListTest, AnEmptyCandidateListClosesOnceInsteadOfForEver) {
    auto list = makeList(3);
    list->show(0, items({}));
    heard.clear();
    // Closing resets the filter, and filtering an empty list again finds nothing, which would be a
    // reason to close once more. The count below proves that this cycle ends after one close.
    list->set_filter("a");
    EXPECT_FALSE(list->get_visible());
    EXPECT_TRUE(list->get_items()->empty());
    EXPECT_EQ(list->get_filter(), std::optional<std::string>("a"));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "closed"), 1);
    press(DOWN);  // hidden: nothing
    // Calling close on a list that is already hidden still clears the filter.
    list->close();
    EXPECT_EQ(list->get_filter(), std::nullopt);

    list->show(0, nullptr);
    EXPECT_FALSE(list->get_visible()) << "no candidate array counts as no candidates";
}

TEST_F(CompletionListTest, ASecondShowShowsItsOwnCandidates) {
    auto list = makeList(3);
    list->show(0, items({"first"}));
    list->close();
    list->show(0, items({"second", "third"}));
    EXPECT_EQ(*list->get_items(), (Names{"second", "third"}));
    EXPECT_EQ(labels(*list), (Names{"second", "third", ""}));

    // Shown again without closing, while the typed text is still empty.
    list->show(0, items({"fourth"}));
    EXPECT_EQ(labels(*list), (Names{"fourth", "", ""}));
}

TEST_F(CompletionListTest, AListWithoutRowsHighlightsNothing) {
    auto list = makeList(0);
    list->show(0, items({"a", "b"}));
    // The selection moves even without rows to show it: down to "b", then back up to "a".
    press(DOWN);
    press(UP);
    EXPECT_TRUE(list->get_entries().empty());
    EXPECT_EQ(heard.back(), "selected a");
    press(ENTER);
    // Enter adds three reports, for the choice, the reset and the close, so the choice is the
    // third from the end.
    EXPECT_EQ(heard[heard.size() - 3], "completed a");
}

TEST_F(CompletionListTest, ALongCandidateIsCutAtTheRowsEdge) {
    auto list = makeList(1);
    list->show(0, items({std::string(80, 'W')}));
    const auto& label = list->get_entries()[0]->get_label();
    EXPECT_EQ(label->get_width(), CompletionListEntry::WIDTH);
    list->show(0, items({"w"}));
    EXPECT_EQ(label->get_width(), CompletionListEntry::WIDTH) << "the label keeps its cut width";
}

TEST_F(CompletionListTest, TheFilterWrittenByNameRefiltersAndSetYPlacesTheBottomEdge) {
    auto list = makeList(2);
    list->show(0, items({"apple", "banana"}));
    // A write by name has to go through the setter. Storing the text alone would leave the
    // candidates unfiltered.
    EXPECT_TRUE(lang::PropertyTable::write(list.get(), "filter", lang::Dynamic("ban")));
    EXPECT_EQ(*list->get_items(), Names{"banana"});
    EXPECT_EQ(lang::PropertyTable::read(list.get(), "filter"), lang::Dynamic("ban"));
    list->setY(100);
    // Two rows of 20 pixels above a bottom edge at 100 put the top at 60.
    EXPECT_EQ(list->get_y(), 60);
}

TEST_F(CompletionListTest, AListThatIsGoneNoLongerHearsKeys) {
    auto list = makeList(2);
    list->show(0, items({"a"}));
    // Drops the test's reference while the stage lives on. A key listener that stayed on the stage
    // would keep the list alive or call into one that is gone.
    list.reset();
    heard.clear();
    press(DOWN);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace arc
