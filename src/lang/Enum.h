#pragma once

#include <string>
#include <vector>

namespace lang {

/// An enumeration known by its full dotted name ("arc.util.ArcSaveStatus"); each constructor takes a fixed number
/// of arguments, none unless defined otherwise. Only enums defined here can be named by data read from outside, so
/// a save file never makes anything but these values.
class Enum {
public:
    /// Registers the enum once; a second call with the same name returns the first definition. `argumentCounts`
    /// gives each constructor's count in order; missing counts are 0.
    static const Enum& define(const std::string& name, std::vector<std::string> constructors,
                              std::vector<int> argumentCounts = {});
    /// Null when no enum of that name was defined.
    static const Enum* byName(const std::string& name);

    const std::string&              name() const { return name_; }
    const std::vector<std::string>& constructors() const { return constructors_; }
    /// The index of a constructor name; -1 when the enum has none of that name.
    int indexOf(const std::string& constructor) const;
    /// How many arguments the constructor at that index takes.
    int argumentCount(int index) const;

    bool operator==(const Enum& other) const { return this == &other; }

private:
    Enum(std::string name, std::vector<std::string> constructors, std::vector<int> argumentCounts)
        : name_(std::move(name)), constructors_(std::move(constructors)), argumentCounts_(std::move(argumentCounts)) {
        argumentCounts_.resize(constructors_.size());
    }

    std::string              name_;
    std::vector<std::string> constructors_;
    std::vector<int>         argumentCounts_;
};

}  // namespace lang
