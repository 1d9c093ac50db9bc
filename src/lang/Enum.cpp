/*
 * Keeps one process-wide table of enums, filled by define and searched by name; enums compare by
 * address, so each name maps to a single stored object.
 */
#include "lang/Enum.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace lang {
namespace {

struct EnumRegistry {
    std::deque<Enum>                             enums;  // stable addresses
    std::unordered_map<std::string, const Enum*> byName;
};

EnumRegistry& registry() {
    // Built on the first call, so a define run from another file's static initializer finds the
    // table ready.
    static EnumRegistry instance;
    return instance;
}

}  // namespace

const Enum& Enum::define(const std::string& name, std::vector<std::string> constructors,
                         std::vector<int> argumentCounts) {
    EnumRegistry& r = registry();
    auto          found = r.byName.find(name);
    if (found != r.byName.end()) return *found->second;
    // The constructor is private, so the Enum is built here; emplace_back would construct it
    // inside the container, without access.
    r.enums.push_back(Enum(name, std::move(constructors), std::move(argumentCounts)));
    r.byName[name] = &r.enums.back();
    return r.enums.back();
}

const Enum* Enum::byName(const std::string& name) {
    auto found = registry().byName.find(name);
    return found == registry().byName.end() ? nullptr : found->second;
}

int Enum::indexOf(const std::string& constructor) const {
    auto found = std::find(constructors_.begin(), constructors_.end(), constructor);
    return found == constructors_.end() ? -1 : static_cast<int>(found - constructors_.begin());
}

int Enum::argumentCount(int index) const {
    // An unknown constructor's -1 from indexOf fails the range test and gives 0.
    return index >= 0 && index < static_cast<int>(argumentCounts_.size()) ? argumentCounts_[index] : 0;
}

}  // namespace lang
