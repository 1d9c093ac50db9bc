/*
 * Fills and searches the by-name table of a class's static members, where a function is stored as
 * a getter like any variable.
 */
#include "lang/ClassStatics.h"

namespace lang {

ClassStatics& ClassStatics::add(const std::string& name, Getter get, Setter set) {
    _entries.add({name, std::move(get), std::move(set)});
    return *this;
}

ClassStatics& ClassStatics::function(const std::string& name, DynamicFunction function) {
    // Made once and captured, so reads share one function value; an empty function reads as null.
    Dynamic value = Dynamic::makeFunction(std::move(function));
    return add(name, [value] { return value; });
}

const ClassStatics::Entry* ClassStatics::find(const std::string& name) const {
    return _entries.find(name);
}

std::vector<std::string> ClassStatics::names() const {
    std::vector<std::string> result;
    result.reserve(_entries.size());
    for (const auto& entry : _entries) result.push_back(entry.name);
    return result;
}

}  // namespace lang
