#include "lang/ClassStatics.h"

namespace arc {

ClassStatics& ClassStatics::add(const std::string& name, Getter get, Setter set) {
    for (auto& entry : _entries) {
        if (entry.name == name) {
            entry.get = std::move(get);
            entry.set = std::move(set);
            return *this;
        }
    }
    _entries.push_back({name, std::move(get), std::move(set)});
    return *this;
}

ClassStatics& ClassStatics::function(const std::string& name, DynamicFunction function) {
    Dynamic value = Dynamic::makeFunction(std::move(function));
    return add(name, [value] { return value; });
}

const ClassStatics::Entry* ClassStatics::find(const std::string& name) const {
    for (const auto& entry : _entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::vector<std::string> ClassStatics::names() const {
    std::vector<std::string> result;
    result.reserve(_entries.size());
    for (const auto& entry : _entries) result.push_back(entry.name);
    return result;
}

}  // namespace arc
