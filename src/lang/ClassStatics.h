#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lang/Dynamic.h"
#include "lang/NamedEntries.h"
#include "lang/PropertyTable.h"

namespace lang {

/// The static members of one class that are read, written and called by name (the console reaches a registered
/// class through them). A class fills its table once, in `static const ClassStatics& staticMembers()`, and its
/// `Class` handle finds it there.
///
///     const ClassStatics& ArcG::staticMembers() {
///         static const ClassStatics table = ClassStatics(CLASS_NAME).variable("width", &ArcG::width);
///         return table;
///     }
class ClassStatics {
public:
    using Getter = std::function<Dynamic()>;
    /// Receives the value as given; a value of the wrong kind throws lang::Error from the conversion.
    using Setter = std::function<void(const Dynamic&)>;
    struct Entry {
        std::string name;
        // Not a callback: accessors of a static member, fixed when the program registers the class.
        Getter      get;
        Setter      set;  ///< null for a read-only member. Not a callback: see get
    };

    /// `owner`: the dotted name of the class that declares the members. A subclass inherits the C++ function
    /// `staticMembers` of its base, yet the members belong to the base alone; the owner tells them apart.
    explicit ClassStatics(std::string owner) : _owner(std::move(owner)) {}

    // building
    /// A later entry of the same name replaces the earlier one in place.
    ClassStatics& add(const std::string& name, Getter get, Setter set = nullptr);
    /// A plain static variable, read and written directly (an object variable is read-only).
    template <class V>
    ClassStatics& variable(const std::string& name, V* address);
    /// A static function, read as a function value.
    ClassStatics& function(const std::string& name, DynamicFunction function);

    // look-up
    const std::string& owner() const { return _owner; }
    /// Null when the class declares no member of that name.
    const Entry* find(const std::string& name) const;
    /// The names in the order added.
    std::vector<std::string> names() const;

private:
    std::string         _owner;
    NamedEntries<Entry> _entries;
};

template <class V>
ClassStatics& ClassStatics::variable(const std::string& name, V* address) {
    Getter getter = [address] { return PropertyTable::toDynamic(*address); };
    Setter setter;
    if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        setter = [address](const Dynamic& value) { *address = PropertyTable::fromDynamic<V>(value); };
    }
    return add(name, std::move(getter), std::move(setter));
}

}  // namespace lang
