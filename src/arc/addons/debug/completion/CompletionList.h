#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dais/display/Sprite.h"
#include "lang/Callback.h"
#include "lang/Connection.h"
#include "lang/PropertyTable.h"

namespace dais {
class KeyboardEvent;
}  // namespace dais

namespace arc {

class CompletionListEntry;
class CompletionListScrollBar;

/// A pop-up list of candidates for a line being typed. The owner gives it the candidates with `show`, passes the
/// typed text as `filter`, and hears back through `completed` (the candidate chosen with Enter), `selectionChanged`
/// (the highlighted one, each time the rows are refreshed) and `closed`. Up and Down move the highlight, Enter
/// chooses, Escape closes; the list listens to the stage's key presses while it lives and ignores them while
/// hidden. A callback may make the list's owner drop it: the list finishes the call it is in and goes after it.
class CompletionList : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.completion.CompletionList";

    using Items = std::shared_ptr<std::vector<std::string>>;
    /// Null when there is no such candidate.
    using ItemCallback = lang::Callback<void(const std::optional<std::string>&)>;

    /// Called with the highlighted candidate when Enter is pressed.
    ItemCallback completed;
    /// Called with the highlighted candidate each time the highlight is refreshed.
    ItemCallback           selectionChanged;
    lang::Callback<void()> closed;

protected:
    friend struct lang::MakeAccess;
    /// Builds `rows` rows (none for a count below 1), the scroll bar and the key listener on the application's
    /// stage; hidden.
    void construct(int rows);

public:
    /// Shows the list at x with every candidate, from the top, with an empty filter. The list keeps the array
    /// itself; null counts as no candidates.
    void show(double x, Items candidates);
    /// Places the list with its bottom edge at y.
    void setY(double y);
    /// Hides the list, clears the filter and calls `closed`.
    void close();

    const std::optional<std::string>& get_filter() const { return filter_; }
    /// Shows the candidates that contain the text (ignoring case), best first; none closes the list. Returns the
    /// filter by value: a callback may drop the list, which then goes when this call's step ends.
    std::optional<std::string> set_filter(const std::optional<std::string>& text);

    /// Shows these candidates from the top; none closes the list.
    void setItems(const Items& candidates);
    /// The candidates that contain the text, ignoring case, ordered for it.
    Items filterItems(const std::optional<std::string>& text) const;
    /// Those that start with the text first, then those that do after leading underscores, then the rest; shorter
    /// first within each; ties keep their order. Case counts here.
    static std::vector<std::string>& sortItems(std::vector<std::string>& candidates, const std::string& text);
    /// 2 when the candidate starts with the text, 1 when it does after its leading underscores, else 0.
    static int startsWithExt(const std::string& candidate, const std::string& text);

    void onKeyDown(dais::KeyboardEvent& event);
    /// Moves the highlight by one (no further than the first and last candidate), scrolling the rows along.
    void updateIndices(int step);
    /// The index clamped to the candidates; -1 with none.
    int  bound(int index) const;
    void updateEntries();
    void updateLabels();
    void updateSelectedItem();

    // state
    const Items&                                             get_items() const { return items_; }
    const Items&                                             get_originalItems() const { return originalItems_; }
    const std::vector<std::shared_ptr<CompletionListEntry>>& get_entries() const { return entries_; }
    const std::shared_ptr<CompletionListScrollBar>&          get_scrollBar() const { return scrollBar_; }
    int                                                      get_selectedIndex() const { return selectedIndex_; }
    int get_lowerVisibleIndex() const { return lowerVisibleIndex_; }
    int get_upperVisibleIndex() const { return upperVisibleIndex_; }
    /// Height of the rows together, in pixels.
    int get_actualHeight() const { return actualHeight_; }

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    void createPopupEntries(int rows);
    void createScrollBar();
    int  rowCount() const { return static_cast<int>(entries_.size()); }
    int  itemCount() const { return items_ ? static_cast<int>(items_->size()) : 0; }
    /// The candidate at an index; null when there is none.
    std::optional<std::string> itemAt(int index) const;
    /// Filters and shows the candidates for the text, then stores it.
    void applyFilter(const std::optional<std::string>& text);

    std::optional<std::string>                        filter_;
    Items                                             items_;
    std::vector<std::shared_ptr<CompletionListEntry>> entries_;
    Items                                             originalItems_;
    int                                               selectedIndex_ = 0;
    int                                               lowerVisibleIndex_ = 0;
    int                                               upperVisibleIndex_ = 0;
    std::shared_ptr<CompletionListScrollBar>          scrollBar_;
    int                                               actualHeight_ = 0;
    /// True while `close` runs: a close that an empty candidate list starts from inside it is the same close.
    bool closing_ = false;
    /// The key listener on the stage, which outlives the list: it goes with the list.
    lang::Connection keyDown_;
};

}  // namespace arc
