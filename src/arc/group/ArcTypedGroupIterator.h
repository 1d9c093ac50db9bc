#pragma once

#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "lang/Callback.h"

namespace arc {

/// Walks a group's slot array as it was when the iterator was made: members appended later are not visited,
/// empty slots and members refused by the filter are skipped, reads past a shortened end give null. It holds the slot
/// array, so a filter may destroy or drop the group, or take members out of it, without moving the walk.
template <class T>
class ArcTypedGroupIterator {
public:
    using Filter = lang::Callback<bool(const std::shared_ptr<T>&)>;

    ArcTypedGroupIterator(std::shared_ptr<std::vector<std::shared_ptr<ArcBasic>>> groupMembers, Filter filter)
        : _groupMembers(std::move(groupMembers)),
          _filter(std::move(filter)),
          _length(_groupMembers ? static_cast<int>(_groupMembers->size()) : 0) {}

    bool hasNext() {
        while (_cursor < _length) {
            std::shared_ptr<T> member = entry(_cursor);
            if (member && (!_filter || _filter(member))) break;
            ++_cursor;
        }
        return _cursor < _length;
    }

    /// The next member that passes, or null.
    std::shared_ptr<T> next() { return hasNext() ? entry(_cursor++) : nullptr; }

private:
    std::shared_ptr<T> entry(int index) const {
        if (!_groupMembers || index >= static_cast<int>(_groupMembers->size())) return nullptr;
        return std::static_pointer_cast<T>((*_groupMembers)[index]);
    }

    std::shared_ptr<std::vector<std::shared_ptr<ArcBasic>>> _groupMembers;
    Filter                                                  _filter;
    int                                                     _cursor = 0;
    int                                                     _length = 0;
};

}  // namespace arc
