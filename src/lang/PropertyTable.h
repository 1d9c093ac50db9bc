#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "lang/Dynamic.h"
#include "lang/NamedEntries.h"
#include "lang/Num.h"
#include "lang/Object.h"

namespace lang {

class Enum;

/// A std::vector of anything: read by name as a new array of its items.
template <class T>
inline constexpr bool isList = false;
template <class T, class Allocator>
inline constexpr bool isList<std::vector<T, Allocator>> = true;

/// The parameter type of a one-argument setter method; only used in unevaluated context.
template <class T, class R, class A>
A firstArgument(R (T::*)(A));

/// The properties of one class that are read and written by name (tweened fields, save records, console, watch),
/// chained to the table of its base class. A class fills its table once, in a static `properties()`, and returns
/// it from `ObjectBase::propertyTable()`; writes go through the class's setters, so clamping and side effects run.
///
///     const PropertyTable& ArcPoint::properties() {
///         static const PropertyTable table = PropertyTable()
///             .property<ArcPoint>("x", &ArcPoint::get_x, &ArcPoint::set_x)
///             .property<ArcPoint>("y", &ArcPoint::get_y, &ArcPoint::set_y);
///         return table;
///     }
class PropertyTable {
public:
    using Getter = std::function<Dynamic(ObjectBase&)>;
    /// Receives the value as given; a value of the wrong kind throws lang::Error from the conversion.
    using Setter = std::function<void(ObjectBase&, const Dynamic&)>;
    struct Entry {
        std::string name;
        // Not a callback: accessors of a property, fixed when the program builds the class's table.
        Getter get;
        Setter set;  ///< null for a read-only property. Not a callback: see get
    };

    /// `base`: the base class's table, searched after this one; null for a root class.
    explicit PropertyTable(const PropertyTable* base = nullptr) : _base(base) {}

    // building
    /// A later entry of the same name replaces the earlier one in place.
    PropertyTable& add(const std::string& name, Getter get, Setter set = nullptr);
    /// Read through a getter method, written through a setter method (null: read-only). C names the class whose
    /// table this is; the methods may belong to one of its bases. Numbers, bools, colours and objects convert.
    template <class C, class Get, class Set = std::nullptr_t>
    PropertyTable& property(const std::string& name, Get get, Set set = nullptr);
    /// A plain public field, read and written directly; an object field (raw or shared pointer) is read-only and
    /// reads as the object it names.
    template <class C, class M>
    PropertyTable& field(const std::string& name, M C::*member);
    /// A method, read as a function value bound to the object it was read from.
    template <class C>
    PropertyTable& method(const std::string& name, Dynamic (*body)(C&, const DynamicArray&));

    // look-up
    /// This table's entry, else the nearest base table's; null when no table has the name.
    const Entry* find(const std::string& name) const;
    /// This table's names in the order added, then the base tables' (nearest first), each name once.
    std::vector<std::string> names() const;

    // by-name access; a path is one name or names joined by "." ("scale.x")
    /// Null for a null target, a name the target does not have, or a path through a value that is not an object.
    /// Records and string maps answer their entries; instances their class's table.
    static Dynamic read(const Dynamic& target, const std::string& path);
    static Dynamic read(ObjectBase* target, const std::string& path);
    /// True when written; false (nothing changes) for a null target, a missing name or a read-only property. A
    /// record or string map gets the entry created.
    static bool write(const Dynamic& target, const std::string& path, const Dynamic& value);
    static bool write(ObjectBase* target, const std::string& path, const Dynamic& value);
    /// One member, read or written the way a script names it: an instance's table, a class's static members, an
    /// enum type's constructors, a record's or string map's entries, the `length` of a string, array or byte
    /// buffer. Null (read) or false (write) where the value has no such member or it cannot be written.
    static Dynamic readMember(const Dynamic& target, const std::string& name);
    static bool    writeMember(const Dynamic& target, const std::string& name, const Dynamic& value);
    /// The names an instance answers (its table's: fields, properties and methods), a record's or string map's
    /// entry names, `length` for strings, arrays and byte buffers; empty for anything else.
    static std::vector<std::string> memberNames(const Dynamic& object);
    /// Class instances, classes, records, maps, strings, arrays, byte buffers and dates; not null, numbers, bools,
    /// enum values or functions.
    static bool isObject(const Dynamic& value);
    /// The object as a value: shares its owner when `lockShared` finds one, else a reference that does not keep it
    /// alive (a member, or a pooled point, which its pool keeps for good). Null for null.
    static Dynamic ref(ObjectBase* object);

    // conversions used by the templates
    template <class V>
    static Dynamic toDynamic(const V& value);
    template <class V>
    static V fromDynamic(const Dynamic& value);

private:
    static Dynamic readOne(const Dynamic& target, const std::string& name);
    static bool    writeOne(const Dynamic& target, const std::string& name, const Dynamic& value);
    static Dynamic enumConstructor(const Enum& type, const std::string& name);

    const PropertyTable* _base;
    NamedEntries<Entry>  _entries;
};

template <class C, class Get, class Set>
PropertyTable& PropertyTable::property(const std::string& name, Get get, Set set) {
    Getter getter = [get](ObjectBase& object) { return toDynamic(std::invoke(get, static_cast<C&>(object))); };
    Setter setter;
    if constexpr (!std::is_same_v<Set, std::nullptr_t>) {
        setter = [set](ObjectBase& object, const Dynamic& value) {
            using Arg = std::remove_cvref_t<decltype(firstArgument(set))>;
            std::invoke(set, static_cast<C&>(object), fromDynamic<Arg>(value));
        };
    }
    return add(name, std::move(getter), std::move(setter));
}

template <class C, class M>
PropertyTable& PropertyTable::field(const std::string& name, M C::*member) {
    Getter getter = [member](ObjectBase& object) { return toDynamic(static_cast<C&>(object).*member); };
    Setter setter;
    // Object-valued fields and lists are read-only: paths write through them, never into them.
    if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M> || (std::is_constructible_v<M, int> && !isList<M>)) {
        setter = [member](ObjectBase& object, const Dynamic& value) {
            static_cast<C&>(object).*member = fromDynamic<M>(value);
        };
    }
    return add(name, std::move(getter), std::move(setter));
}

template <class C>
PropertyTable& PropertyTable::method(const std::string& name, Dynamic (*body)(C&, const DynamicArray&)) {
    Getter getter = [body](ObjectBase& object) {
        // A value naming its receiver, as any value read from that object does (a Dynamic instance).
        Dynamic self = ref(&object);
        return Dynamic::makeFunction(detached([self, body](const DynamicArray& arguments) {
            return body(static_cast<C&>(*self.instance()), arguments);
        }));
    };
    return add(name, std::move(getter));
}

template <class V>
Dynamic PropertyTable::toDynamic(const V& value) {
    if constexpr (std::is_same_v<V, Dynamic> || std::is_same_v<V, std::string>) {
        return Dynamic(value);
    } else if constexpr (std::is_same_v<V, bool>) {
        return Dynamic(value);
    } else if constexpr (std::is_same_v<V, uint32_t>) {
        // Colours are signed where they are shown: white is -1.
        return Dynamic(static_cast<int>(value));
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        return Dynamic(static_cast<int>(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        return Dynamic(static_cast<double>(value));
    } else if constexpr (isList<V>) {
        Dynamic list = Dynamic::makeArray();
        for (const auto& item : value) list.array().push_back(toDynamic(item));
        return list;
    } else if constexpr (std::is_pointer_v<V>) {
        return ref(value);
    } else if constexpr (requires { value.get(); }) {
        // A shared list (a tween's chain) reads as a list; a shared object as the object.
        if constexpr (isList<std::remove_cvref_t<decltype(*value)>>) {
            return value ? toDynamic(*value) : Dynamic();
        } else {
            return ref(value.get());
        }
    } else {
        // Value classes that convert to int (ArcColor).
        return Dynamic(static_cast<int>(value));
    }
}

template <class V>
V PropertyTable::fromDynamic(const Dynamic& value) {
    if constexpr (std::is_same_v<V, Dynamic>) {
        return value;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return value.asString();
    } else if constexpr (std::is_same_v<V, bool>) {
        return value.kind() == Dynamic::Kind::Bool ? value.asBool() : value.asFloat() != 0;
    } else if constexpr (std::is_floating_point_v<V>) {
        return static_cast<V>(value.asFloat());
    } else if constexpr (std::is_same_v<V, uint32_t>) {
        return static_cast<uint32_t>(value.asInt());
    } else {
        // Integers (a Float is truncated through num::toInt) and value classes built from one.
        return V(value.asInt());
    }
}

}  // namespace lang
