#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "lang/RefuseUnmade.h"
#include "lang/Step.h"

namespace lang {

/// What a walk does with entries added to the list while it runs.
enum class Added {
    /// They wait for the next walk.
    Wait,
    /// They are stepped as an index walk of the live list steps them: an appended one after the others, one that
    /// lands after the walk's place in its turn, one that lands before it (already passed) not in this walk.
    Step,
};

/// What a walk does when an entry it has passed is spliced out, which moves the later entries down one slot.
enum class Spliced {
    /// It goes on with the entry that moved into the next slot: no splice makes it skip one.
    Follow,
    /// It goes on at the next slot, as an index walk does, so it passes over the entry that moved into the slot it
    /// had: only for a walk whose rules say so.
    PassOver,
};

namespace detail {

/// An exception to a walk's plain rule for one slot: an entry owed to it (moved into the part it has passed before
/// its turn) or one it must skip (added where it has still to go).
struct WalkMark {
    const void* walk;
    std::size_t index;
    bool        owed;
};
/// The marks of every walk running on this thread, in the order they were made: rare, so one list serves all the
/// walks and keeps its room.
inline thread_local std::vector<WalkMark> walkMarks;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
/// Scratch room of `WalkList::erase_if` for the slots it takes out while walks run.
inline thread_local std::vector<std::size_t> walkErased;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

template <class E>
inline constexpr bool isSharedOwner = false;
template <class T>
inline constexpr bool isSharedOwner<std::shared_ptr<T>> = true;

}  // namespace detail

/// The engine's list for what it walks while calling user code: a vector that knows the walks running over it.
/// Each walk (`WalkList::Walk`, opened by `lang::CallOut::each`) is a cursor on its own stack frame, linked into the
/// list, so walks nest and nothing allocates; each change of the list moves the running cursors in a time bound by
/// their number. So a walk is linear in the list however the calls change it: an entry taken out before its turn
/// is skipped, a splice or a swap-remove never makes it skip or repeat one, entries added meanwhile wait or are
/// stepped (`Added`), and `clear` ends it. Reading is a vector's (const); every change goes through the calls below.
/// Every call that adds entries refuses an engine object that `lang::make` did not make (`lang::refuseUnmade`).
///
/// A shared entry that the list lets go of while a step is open (`lang::Step`) keeps its owner to the end of the
/// outermost step, so an object the engine lets go of inside a step goes on being itself (`self()`, its weak links,
/// the callbacks bound to it) to the step's end.
template <class E>
class WalkList {
public:
    class Walk;

    using value_type = E;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_reference = const E&;
    using reference = const E&;
    using const_iterator = typename std::vector<E>::const_iterator;
    using iterator = const_iterator;

    WalkList() = default;
    WalkList(std::initializer_list<E> entries) : items_(entries) { refuseUnmadeIn(items_); }
    explicit WalkList(std::vector<E> entries) : items_(std::move(entries)) { refuseUnmadeIn(items_); }
    template <class It>
    WalkList(It first, It last) : items_(first, last) {
        refuseUnmadeIn(items_);
    }
    WalkList(const WalkList& other) : items_(other.items_) {}
    WalkList(WalkList&& other) noexcept : items_(std::move(other.items_)) {
        other.items_.clear();
        for (Walk* walk = other.walks_; walk; walk = walk->outer_) walk->cleared();
    }
    WalkList& operator=(const WalkList& other) {
        if (this != &other) replace(other.items_);
        return *this;
    }
    WalkList& operator=(WalkList&& other) noexcept {
        if (this != &other) {
            replace(std::move(other.items_));
            other.items_.clear();
            for (Walk* walk = other.walks_; walk; walk = walk->outer_) walk->cleared();
        }
        return *this;
    }
    /// The walks still running over it end; inside a step its entries keep their owners to the step's end.
    ~WalkList() {
        for (Walk* walk = walks_; walk; walk = walk->outer_) walk->detach();
        keep(0, items_.size());
    }

    // reading
    size_type             size() const noexcept { return items_.size(); }
    bool                  empty() const noexcept { return items_.empty(); }
    size_type             capacity() const noexcept { return items_.capacity(); }
    const E&              operator[](size_type index) const { return items_[index]; }
    const E&              at(size_type index) const { return items_.at(index); }
    const E&              front() const { return items_.front(); }
    const E&              back() const { return items_.back(); }
    const E*              data() const noexcept { return items_.data(); }
    const_iterator        begin() const noexcept { return items_.begin(); }
    const_iterator        end() const noexcept { return items_.end(); }
    const std::vector<E>& items() const noexcept { return items_; }
    friend bool operator==(const WalkList& first, const WalkList& second) { return first.items_ == second.items_; }
    friend bool operator==(const WalkList& list, const std::vector<E>& entries) { return list.items_ == entries; }

    // changes; an appended entry needs no cursor moved: it lies past every walk's place
    void reserve(size_type count) { items_.reserve(count); }
    void push_back(const E& entry) {
        refuseUnmade(entry);
        items_.push_back(entry);
    }
    void push_back(E&& entry) {
        refuseUnmade(entry);
        items_.push_back(std::move(entry));
    }
    template <class... A>
    const E& emplace_back(A&&... args) {
        E entry(std::forward<A>(args)...);
        refuseUnmade(entry);
        return items_.emplace_back(std::move(entry));
    }
    /// Before `position`; the later entries move up one slot.
    const_iterator insert(const_iterator position, E entry) {
        const size_type at = index(position);
        refuseUnmade(entry);
        items_.insert(items_.begin() + static_cast<difference_type>(at), std::move(entry));
        for (Walk* walk = walks_; walk; walk = walk->outer_) walk->inserted(at);
        return begin() + static_cast<difference_type>(at);
    }
    /// Splices the entry out: the later entries move down one slot.
    const_iterator erase(const_iterator position) { return erase(position, position + 1); }
    const_iterator erase(const_iterator first, const_iterator last) {
        const size_type from = index(first);
        const size_type count = index(last) - from;
        if (count == 0) return first;
        keep(from, from + count);
        items_.erase(items_.begin() + static_cast<difference_type>(from),
                     items_.begin() + static_cast<difference_type>(from + count));
        for (Walk* walk = walks_; walk; walk = walk->outer_) walk->erased(from, count);
        return begin() + static_cast<difference_type>(from);
    }
    /// Splices out the first entry equal to `entry`; false when there is none.
    bool remove(const E& entry) {
        auto found = std::find(items_.begin(), items_.end(), entry);
        if (found == items_.end()) return false;
        erase(found);
        return true;
    }
    /// Takes the entry at `index` out by moving the last entry into its slot; order is not kept.
    void swapRemove(size_type index) {
        const size_type last = items_.size() - 1;
        if (index == last) {
            pop_back();
            return;
        }
        keep(index, index + 1);
        items_[index] = std::move(items_[last]);
        items_.pop_back();
        for (Walk* walk = walks_; walk; walk = walk->outer_) walk->swapRemoved(index, last);
    }
    void pop_back() { erase(end() - 1); }
    /// Ends the running walks: they visit nothing that was listed before it.
    void clear() {
        keep(0, items_.size());
        items_.clear();
        for (Walk* walk = walks_; walk; walk = walk->outer_) walk->cleared();
    }
    /// Shortening cuts entries off the end; lengthening appends default entries.
    void resize(size_type count) {
        if (count < items_.size()) {
            erase(begin() + static_cast<difference_type>(count), end());
        } else {
            items_.resize(count);
        }
    }
    void resize(size_type count, const E& entry) {
        if (count < items_.size()) {
            erase(begin() + static_cast<difference_type>(count), end());
        } else {
            refuseUnmade(entry);
            items_.resize(count, entry);
        }
    }
    /// Puts `entry` into slot `index` in place of what it held, which counts as taken out; the new one counts as
    /// added there.
    void set(size_type index, E entry) {
        refuseUnmade(entry);
        keep(index, index + 1);
        items_[index] = std::move(entry);
        for (Walk* walk = walks_; walk; walk = walk->outer_) walk->replaced(index);
    }
    /// Splices out every entry `test` accepts, in one pass; returns how many. `test` must leave the list alone.
    template <class P>
    size_type erase_if(P test) {
        std::vector<size_type>& erased = detail::walkErased;
        erased.clear();
        size_type write = 0;
        size_type removed = 0;
        for (size_type read = 0; read < items_.size(); ++read) {
            if (test(std::as_const(items_[read]))) {
                keepOne(items_[read]);
                ++removed;
                if (walks_) erased.push_back(read);
            } else {
                if (write != read) items_[write] = std::move(items_[read]);
                ++write;
            }
        }
        items_.erase(items_.begin() + static_cast<difference_type>(write), items_.end());
        for (Walk* walk = walks_; walk; walk = walk->outer_) walk->compacted(erased);
        return removed;
    }
    /// Replaces every entry, as `clear` and then appending each.
    void assign(std::vector<E> entries) {
        refuseUnmadeIn(entries);
        replace(std::move(entries));
    }
    /// The same entries in another order (a sort): a running walk goes on at its slot, as an index walk does.
    void reorder(std::vector<E> entries) {
        keep(0, items_.size());
        items_ = std::move(entries);
        for (Walk* walk = walks_; walk; walk = walk->outer_) walk->dropMarks();
    }

    /// One walk over the list, the cursor `lang::CallOut::each` runs on: `next()` gives each entry in its turn under
    /// the rules of the list, and null at the end. It must end (leave its scope) in the reverse order it began in
    /// with the other walks of its thread, as stack frames do.
    class Walk {
    public:
        Walk(const WalkList& list, Added added, Spliced spliced = Spliced::Follow)
            : list_(&list), outer_(list.walks_), end_(list.size()), steps_(added == Added::Step), spliced_(spliced) {
// The list keeps the walk's address only while the walk lives: its destructor takes it out again, which GCC 12's
// dangling-pointer analysis does not follow when the walk is a local.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
            list_->walks_ = this;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        }
        ~Walk() {
            if (marks_ > 0) dropMarks();
            if (!list_) return;
            Walk** link = &list_->walks_;
            while (*link && *link != this) link = &(*link)->outer_;
            if (*link) *link = outer_;
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        /// The slot of the next entry to visit, valid until the list changes; null once the walk is over. The entries
        /// owed to the walk come once it has had those listed when it began, and before those added meanwhile
        /// (`Added::Step`), which then come as the next generation, in their turn.
        const E* next() {
            if (!list_) return nullptr;
            for (;;) {
                const size_type limit = std::min(list_->size(), end_);
                while (next_ < limit) {
                    slot_ = next_++;
                    if (marks_ == 0 || !takeMark(slot_, false)) return &list_->items_[slot_];
                }
                if (marks_ > 0 && takeOwed()) return &list_->items_[slot_];
                if (!steps_ || next_ >= list_->size()) return nullptr;
                end_ = list_->size();
            }
        }
        /// The slot of the entry `next` gave last.
        size_type slot() const noexcept { return slot_; }

    private:
        friend class WalkList;
        static constexpr size_type NO_END = std::numeric_limits<size_type>::max();

        // The list told the walk of a change. Slots below `next_` are the part it has passed (the entry being
        // visited included); those from `end_` on were added meanwhile, and with `Added::Wait` so are the slots it
        // marks to skip.
        void erased(size_type from, size_type count) {
            if (marks_ > 0) {
                dropMarks(from, from + count);
                shiftMarks(from + count, -static_cast<difference_type>(count));
            }
            if (spliced_ == Spliced::Follow) next_ -= passedIn(next_, from, count);
            end_ -= passedIn(end_, from, count);
        }
        void inserted(size_type at) {
            if (marks_ > 0) shiftMarks(at, 1);
            if (at < next_) {
                ++next_;
            } else if (at < end_ && !steps_) {
                addMark(at, false);
            }
            if (at < end_) ++end_;
        }
        void replaced(size_type at) {
            if (marks_ > 0) dropMarks(at, at + 1);
            if (at >= next_ && at < end_ && !steps_) addMark(at, false);
        }
        /// The last entry, at `last`, moved into slot `at` and the last slot went: it keeps its turn.
        void swapRemoved(size_type at, size_type last) {
            const bool lastOwed = marks_ > 0 && takeMark(last, true);
            const bool lastSkipped = marks_ > 0 && takeMark(last, false);
            if (marks_ > 0) dropMarks(at, at + 1);
            const bool lastToCome = lastOwed || (last >= next_ && (last < end_ || steps_) && !lastSkipped);
            if (at < next_) {
                if (lastToCome) addMark(at, true);
            } else if (!lastToCome && at < end_) {
                addMark(at, false);
            }
            next_ = std::min(next_, last);
            end_ = std::min(end_, last);
        }
        void cleared() {
            if (marks_ > 0) dropMarks();
            next_ = 0;
            end_ = 0;
        }
        /// The slots listed in `erased` (ascending, as they were) went in one pass.
        void compacted(const std::vector<size_type>& erased) {
            auto before = [&erased](size_type index) {
                return static_cast<size_type>(std::lower_bound(erased.begin(), erased.end(), index) - erased.begin());
            };
            if (marks_ > 0) {
                for (auto mark = detail::walkMarks.begin(); mark != detail::walkMarks.end();) {
                    if (mark->walk != this) {
                        ++mark;
                    } else if (std::binary_search(erased.begin(), erased.end(), mark->index)) {
                        mark = detail::walkMarks.erase(mark);
                        --marks_;
                    } else {
                        mark->index -= before(mark->index);
                        ++mark;
                    }
                }
            }
            if (spliced_ == Spliced::Follow) next_ -= before(next_);
            end_ -= before(end_);
        }
        void detach() {
            if (marks_ > 0) dropMarks();
            list_ = nullptr;
        }

        /// How many of the `count` slots from `from` lay below `index`.
        static size_type passedIn(size_type index, size_type from, size_type count) {
            return index <= from ? 0 : std::min(index - from, count);
        }
        /// Takes the first entry owed to the walk as the one it gives (`slot_`); false when none is.
        bool takeOwed() {
            for (auto mark = detail::walkMarks.begin(); mark != detail::walkMarks.end(); ++mark) {
                if (mark->walk != this || !mark->owed) continue;
                slot_ = mark->index;
                detail::walkMarks.erase(mark);
                --marks_;
                return true;
            }
            return false;
        }
        bool takeMark(size_type at, bool owed) {
            for (auto mark = detail::walkMarks.begin(); mark != detail::walkMarks.end(); ++mark) {
                if (mark->walk == this && mark->index == at && mark->owed == owed) {
                    detail::walkMarks.erase(mark);
                    --marks_;
                    return true;
                }
            }
            return false;
        }
        void addMark(size_type at, bool owed) {
            detail::walkMarks.push_back({this, at, owed});
            ++marks_;
        }
        /// Drops this walk's marks of the slots from `from` to `to` (all of them by default).
        void dropMarks(size_type from = 0, size_type to = NO_END) {
            std::erase_if(detail::walkMarks, [&](const detail::WalkMark& mark) {
                if (mark.walk != this || mark.index < from || mark.index >= to) return false;
                --marks_;
                return true;
            });
        }
        void shiftMarks(size_type from, difference_type by) {
            for (detail::WalkMark& mark : detail::walkMarks) {
                if (mark.walk == this && mark.index >= from) mark.index += by;
            }
        }

        const WalkList* list_;
        Walk*           outer_;
        size_type       next_ = 0;
        size_type       slot_ = 0;
        size_type       end_;
        size_type       marks_ = 0;
        bool            steps_;
        Spliced         spliced_;
    };

private:
    size_type index(const_iterator position) const { return static_cast<size_type>(position - items_.begin()); }
    /// Every entry the list takes passes `lang::refuseUnmade`.
    static void refuseUnmadeIn(const std::vector<E>& entries) {
        for (const E& entry : entries) refuseUnmade(entry);
    }
    /// `assign` of entries another list took already.
    void replace(std::vector<E> entries) noexcept {
        clear();
        items_ = std::move(entries);
    }

    /// Inside a step, the shared entries of the slots from `from` to `to`, about to go, keep their owners to its end.
    void keep(size_type from, size_type to) {
        if constexpr (detail::isSharedOwner<E>) {
            if (!Step::open()) return;
            for (size_type i = from; i < to; ++i) keepOne(items_[i]);
        }
    }
    void keepOne(E& entry) {
        if constexpr (detail::isSharedOwner<E>) {
            if (entry && Step::open()) detail::keepOwner(std::move(entry));
        }
    }

    std::vector<E> items_;
    /// The walks running over the list, innermost first; a walk over a list it may not change still joins it.
    mutable Walk* walks_ = nullptr;
};

/// Loads the first `bytes` of the object `distance` slots after `slot` into the cache: a walk over objects scattered
/// in memory (cold after a frame's drawing, or shuffled by swap-removes) overlaps their misses with the work on the
/// objects before them; the less work a visit does, the further ahead it loads. A hint only: it changes nothing.
template <class T>
void loadAhead(const WalkList<std::shared_ptr<T>>& list, std::size_t slot, std::size_t bytes,
               std::size_t distance = 3) {
    constexpr std::size_t LINE_BYTES = 64;
    const std::size_t     ahead = slot + distance;
    if (ahead >= list.size()) return;
    const char* object = reinterpret_cast<const char*>(list[ahead].get());
    if (!object) return;
    for (std::size_t at = 0; at < bytes; at += LINE_BYTES) __builtin_prefetch(object + at);
}

}  // namespace lang
