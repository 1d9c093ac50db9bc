/*
 * Filters, ranks and scrolls a set of candidate strings through a fixed number of row sprites.
 * Text arriving through `show` or `set_filter` passes through `applyFilter`, `filterItems` and
 * `setItems`, which resets the highlight and visible range before `updateEntries` refreshes
 * labels, highlight and scroll bar. The arrow keys skip the filter and move only the indices.
 * Callbacks run in the middle of these steps, so a `CallOut` guard is held around them while
 * members are still needed.
 */
#include "arc/addons/debug/completion/CompletionList.h"

#include <algorithm>
#include <cctype>

#include "arc/addons/debug/completion/CompletionListEntry.h"
#include "arc/addons/debug/completion/CompletionListScrollBar.h"
#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "lang/CallOut.h"
#include "lang/PropertyTable.h"
#include "lang/Restore.h"

namespace arc {
namespace {

constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_UP = 38;
constexpr int KEY_DOWN = 40;

std::string lowerCase(std::string text) {
    // Taking each byte as unsigned char matters: `std::tolower` is undefined for the negative
    // values a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

}  // namespace

void CompletionList::construct(int rows) {
    set_visible(false);
    rows = std::max(rows, 0);
    // Taken from the count because the rows do not exist yet: 5 rows give a last visible index of
    // 4 and a height of 100, 0 rows give -1 and 0.
    upperVisibleIndex_ = rows - 1;
    actualHeight_ = rows * CompletionListEntry::HEIGHT;
    createPopupEntries(rows);
    createScrollBar();
    updateSelectedItem();
    if (auto stage = dais::Lib::getStage()) {
        keyDown_ = stage->connect(dais::KeyboardEvent::KEY_DOWN, dais::listener(this, &CompletionList::onKeyDown));
    }
}

void CompletionList::createPopupEntries(int rows) {
    for (int i = 0; i < rows; ++i) {
        auto entry = lang::make<CompletionListEntry>();
        entries_.push_back(entry);
        addChild(entry);
        entry->set_y(CompletionListEntry::HEIGHT * i);
    }
}

void CompletionList::createScrollBar() {
    // Takes the height of all rows, so `actualHeight_` has to be set before this runs.
    scrollBar_ = lang::make<CompletionListScrollBar>(CompletionListEntry::WIDTH, 0, 5, actualHeight_);
    addChild(scrollBar_);
}

void CompletionList::show(double x, Items candidates) {
    lang::CallOut guard(*this, lang::neverDestroyed);
    // Shown before filtering, because an empty result makes `setItems` call `close`, which must be
    // able to hide the list again.
    set_visible(true);
    set_x(x);
    originalItems_ = std::move(candidates);
    // Always filter afresh: when the typed text is still empty from the last show, a plain filter change would find
    // nothing changed and keep the last candidates.
    applyFilter(std::string());
    updateEntries();
}

void CompletionList::setY(double y) {
    // With 5 rows the height is 100, so a y of 300 puts the top edge at 200.
    set_y(y - actualHeight_);
}

void CompletionList::close() {
    lang::CallOut guard(*this, lang::neverDestroyed);
    set_visible(false);
    // Clearing the filter below leads back here when there are no original candidates; the inner
    // call stops, so `closed` is not called twice.
    if (closing_) return;
    {
        // Given back however the filter's callbacks end: one that throws must not leave every later close undone.
        lang::Restore closing(closing_, true);
        set_filter(std::nullopt);
    }
    closed.callIfSet();
}

std::optional<std::string> CompletionList::set_filter(const std::optional<std::string>& text) {
    // The callbacks that a new filter calls may make the list's owner drop it.
    lang::CallOut guard(*this, lang::neverDestroyed);
    if (text != filter_) applyFilter(text);
    return filter_;
}

void CompletionList::applyFilter(const std::optional<std::string>& text) {
    // The filter is stored only after the items are set, so a `selectionChanged` handler called
    // from here does not yet read the new text.
    setItems(filterItems(text));
    filter_ = text;
}

void CompletionList::setItems(const Items& candidates) {
    if (!candidates) return;
    lang::CallOut guard(*this, lang::neverDestroyed);
    // Closing comes before the assignments: it may clear the filter, which refills `items_` with
    // the original candidates. The lines below then put the empty list in place.
    if (candidates->empty()) close();
    items_ = candidates;
    selectedIndex_ = 0;
    lowerVisibleIndex_ = 0;
    // This may lie past the last candidate: 3 candidates in 5 rows give 4, so the highlight never
    // leaves the range and nothing scrolls.
    upperVisibleIndex_ = rowCount() - 1;
    updateEntries();
}

CompletionList::Items CompletionList::filterItems(const std::optional<std::string>& text) const {
    std::string wanted = text.value_or("");
    std::string lowerWanted = lowerCase(wanted);
    auto        kept = std::make_shared<std::vector<std::string>>();
    if (originalItems_) {
        for (const std::string& candidate : *originalItems_) {
            // An empty text is found in every string, so a null or empty filter keeps all
            // candidates in their given order.
            if (lowerCase(candidate).find(lowerWanted) != std::string::npos) kept->push_back(candidate);
        }
    }
    // Ranking gets the text as typed, not lowered: for "get", the candidate "Get" passes the
    // filter but ranks 0. The sorted vector is a new one, so the original order survives.
    sortItems(*kept, wanted);
    return kept;
}

std::vector<std::string>& CompletionList::sortItems(std::vector<std::string>& candidates, const std::string& text) {
    if (text.empty()) return candidates;
    std::stable_sort(candidates.begin(), candidates.end(), [&text](const std::string& a, const std::string& b) {
        int rankA = startsWithExt(a, text), rankB = startsWithExt(b, text);
        // For "get", the candidates "target", "_get", "getAll", "get" become "get", "getAll",
        // "_get", "target".
        if (rankA != rankB) return rankA > rankB;
        return a.size() < b.size();
    });
    return candidates;
}

int CompletionList::startsWithExt(const std::string& candidate, const std::string& text) {
    if (startsWith(candidate, text)) return 2;
    size_t underscores = candidate.find_first_not_of('_');
    // A name of underscores only is skipped to its end; `substr` would throw if given npos.
    if (underscores == std::string::npos) underscores = candidate.size();
    return startsWith(candidate.substr(underscores), text) ? 1 : 0;
}

void CompletionList::onKeyDown(dais::KeyboardEvent& event) {
    if (!get_visible()) return;
    lang::CallOut guard(*this, lang::neverDestroyed);
    switch (event.keyCode) {
        case KEY_ENTER:
            // Reported before closing, since clearing the filter there resets the highlight to the
            // first candidate.
            completed.callIfSet(itemAt(selectedIndex_));
            close();
            return;
        case KEY_ESCAPE:
            close();
            return;
        case KEY_UP:
            updateIndices(-1);
            break;
        case KEY_DOWN:
            updateIndices(1);
            break;
        default:
            break;
    }
    updateEntries();
}

int CompletionList::bound(int index) const {
    // The upper limit is applied last, so an empty list yields -1 instead of 0.
    return std::min(std::max(index, 0), itemCount() - 1);
}

void CompletionList::updateIndices(int step) {
    selectedIndex_ = bound(selectedIndex_ + step);
    if (lowerVisibleIndex_ <= selectedIndex_ && selectedIndex_ <= upperVisibleIndex_) return;
    // Both edges follow by one step: with 10 candidates in 5 rows, moving down from index 4 turns
    // the range 0 to 4 into 1 to 5.
    lowerVisibleIndex_ = bound(lowerVisibleIndex_ + step);
    upperVisibleIndex_ = bound(upperVisibleIndex_ + step);
    // True only without candidates, where both edges are -1; otherwise clamping keeps the
    // difference below the count.
    if (upperVisibleIndex_ - lowerVisibleIndex_ == itemCount()) return;
    // At either end the opposite edge is recomputed from the row count, so the range spans all
    // rows even if clamping shortened it.
    if (lowerVisibleIndex_ == 0) {
        upperVisibleIndex_ = rowCount() - 1;
    } else if (upperVisibleIndex_ == itemCount() - 1) {
        lowerVisibleIndex_ = itemCount() - rowCount();
    }
}

void CompletionList::updateEntries() {
    lang::CallOut guard(*this, lang::neverDestroyed);
    updateLabels();
    updateSelectedItem();
    // Runs after `selectionChanged`, whose handler may have dropped the list; the guard above
    // keeps `scrollBar_` usable.
    scrollBar_->updateHandle(lowerVisibleIndex_, itemCount(), rowCount());
}

void CompletionList::updateLabels() {
    // Rows beyond the last candidate get an empty text, which wipes labels left from a longer
    // list.
    for (int i = 0; i < rowCount(); ++i) entries_[i]->setItem(itemAt(lowerVisibleIndex_ + i).value_or(""));
}

void CompletionList::updateSelectedItem() {
    for (const auto& entry : entries_) entry->set_selected(false);
    // Only a row that exists and shows a candidate is highlighted: a list without rows or candidates has none.
    int row = selectedIndex_ - lowerVisibleIndex_;
    if (row >= 0 && row < rowCount() && itemAt(selectedIndex_)) entries_[row]->set_selected(true);
    lang::CallOut guard(*this, lang::neverDestroyed);
    selectionChanged.callIfSet(itemAt(selectedIndex_));
}

std::optional<std::string> CompletionList::itemAt(int index) const {
    // Covers a null `items_` too, as its count is 0. The result is a copy, so handlers may replace
    // the items while holding it.
    if (index < 0 || index >= itemCount()) return std::nullopt;
    return (*items_)[index];
}

const lang::PropertyTable& CompletionList::properties() {
    static const lang::PropertyTable table =
        lang::PropertyTable(&dais::Sprite::properties())
            .add(
                "filter",
                [](lang::ObjectBase& object) {
                    const auto& filter = static_cast<CompletionList&>(object).filter_;
                    // Null and empty text stay distinct: null is what `close` sets, empty is what
                    // `show` starts with.
                    return filter ? lang::Dynamic(*filter) : lang::Dynamic();
                },
                [](lang::ObjectBase& object, const lang::Dynamic& text) {
                    std::optional<std::string> filter;
                    if (!text.isNull()) filter = text.asString();
                    static_cast<CompletionList&>(object).set_filter(filter);
                })
            .property<CompletionList>("selectedIndex", &CompletionList::get_selectedIndex)
            .property<CompletionList>("lowerVisibleIndex", &CompletionList::get_lowerVisibleIndex)
            .property<CompletionList>("upperVisibleIndex", &CompletionList::get_upperVisibleIndex)
            .property<CompletionList>("actualHeight", &CompletionList::get_actualHeight)
            .method<CompletionList>("close",
                                    [](CompletionList& self, const lang::DynamicArray&) {
                                        self.close();
                                        return lang::Dynamic();
                                    })
            .method<CompletionList>("setY", [](CompletionList& self, const lang::DynamicArray& arguments) {
                self.setY(arguments.at(0).asFloat());
                return lang::Dynamic();
            });
    return table;
}

}  // namespace arc
