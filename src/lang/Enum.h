#pragma once

#include <string>
#include <vector>

namespace arc {

/// A payload-free enumeration known by its full dotted name ("arc.util.ArcSaveStatus"). Only enums defined here
/// can be named by data read from outside, so a save file never makes anything but these values.
class Enum {
public:
    /// Registers the enum once; a second call with the same name returns the first definition.
    static const Enum& define(const std::string& name, std::vector<std::string> constructors);
    /// Null when no enum of that name was defined.
    static const Enum* byName(const std::string& name);

    const std::string&              name() const { return name_; }
    const std::vector<std::string>& constructors() const { return constructors_; }
    /// The index of a constructor name; -1 when the enum has none of that name.
    int indexOf(const std::string& constructor) const;

    bool operator==(const Enum& other) const { return this == &other; }

private:
    Enum(std::string name, std::vector<std::string> constructors)
        : name_(std::move(name)), constructors_(std::move(constructors)) {}

    std::string              name_;
    std::vector<std::string> constructors_;
};

}  // namespace arc
