#pragma once

#include <memory>
#include <utility>

#include "arc/ArcBasic.h"
#include "arc/group/ArcGroupBase.h"
#include "lang/Callback.h"
#include "lang/WalkList.h"

namespace arc {

/// Walks a group's slot array as it was when the iterator was made: members appended later are not visited,
/// empty slots, destroyed members and members refused by the filter are skipped, reads past a shortened end give
/// null. It holds the slot array, so a filter may destroy or drop the group, or take members out of it, without
/// moving the walk; a member the filter lets through is handed out by the next `next`, also when the filter took it
/// out of the group, unless it is destroyed by then: a destroyed member takes no further part, whoever destroyed it.
template <class T>
class ArcTypedGroupIterator {
public:
    using Filter = lang::Callback<bool(const std::shared_ptr<T>&)>;
    /// The group's slot list, as the group holds it.
    using Slots = lang::WalkList<std::shared_ptr<ArcBasic>>;

    ArcTypedGroupIterator(std::shared_ptr<Slots> groupMembers, Filter filter)
        : _groupMembers(std::move(groupMembers)),
          _filter(std::move(filter)),
          _length(_groupMembers ? static_cast<int>(_groupMembers->size()) : 0) {}

    /// Whether a member passes before the end; the filter is asked once per member.
    bool hasNext() {
        if (_passed && _passed->isDestroyed()) _passed = nullptr;
        while (!_passed && _cursor < _length) {
            std::shared_ptr<T> member = entry(_cursor++);
            if (!member || member->isDestroyed() || (_filter && !_filter(member))) continue;
            if (!member->isDestroyed()) _passed = std::move(member);
        }
        return _passed != nullptr;
    }

    /// The next member that passes, or null.
    std::shared_ptr<T> next() { return hasNext() ? std::exchange(_passed, nullptr) : nullptr; }

private:
    std::shared_ptr<T> entry(int index) const {
        if (!_groupMembers || index >= static_cast<int>(_groupMembers->size())) return nullptr;
        return std::static_pointer_cast<T>((*_groupMembers)[index]);
    }

    std::shared_ptr<Slots> _groupMembers;
    Filter                 _filter;
    /// The member that passed the filter and that `next` hands out.
    std::shared_ptr<T> _passed;
    int                _cursor = 0;
    int                _length = 0;
};

}  // namespace arc
