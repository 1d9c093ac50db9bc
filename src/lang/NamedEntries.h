#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lang {

/// A list of entries that carry a `name`, in the order their names were first added; adding a name again replaces
/// its entry where it stands, so a table built in steps lists its names once and in a stable order. Look-ups walk the
/// list: the tables it holds have a few dozen entries at most.
template <class Entry>
class NamedEntries {
public:
    /// Replaces the entry of the same name in place, else appends `entry` at the end.
    void add(Entry entry) {
        for (auto& existing : _entries) {
            if (existing.name == entry.name) {
                existing = std::move(entry);
                return;
            }
        }
        _entries.push_back(std::move(entry));
    }

    /// Null when no entry has that name.
    const Entry* find(const std::string& name) const {
        for (const auto& entry : _entries) {
            if (entry.name == name) return &entry;
        }
        return nullptr;
    }

    size_t size() const { return _entries.size(); }
    auto   begin() const { return _entries.begin(); }
    auto   end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

}  // namespace lang
