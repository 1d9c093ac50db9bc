#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "lang/Callback.h"

namespace lang {

class Class;
class Enum;
class ObjectBase;
class Dynamic;
template <class K>
class DynamicMap;
class DynamicObjectMap;

using DynamicArray = std::vector<Dynamic>;
using DynamicBytes = std::vector<uint8_t>;
/// A function value: takes its arguments as an array and gives one value (null for none). A plain function or a
/// lambda that captures nothing converts; one that holds values (an enum constructor's handle, a method's receiver)
/// is `lang::detached`.
using DynamicFunction = Callback<Dynamic(const DynamicArray& arguments)>;

/// One dynamic value: save data, the save-data text format, JSON and by-name access all use it. Scalars (null,
/// bool, int, float, string, date) are values; arrays, lists, maps, records, byte buffers and instances are shared
/// references, so a copy of a Dynamic names the same container. Int and Float stay distinct kinds.
class Dynamic {
public:
    enum class Kind {
        Null,
        Bool,
        Int,
        Float,
        String,
        Date,  ///< milliseconds since 1970-01-01 00:00 UTC
        Bytes,
        Array,
        List,  ///< a linked list in the data model; stored like an array
        StringMap,
        IntMap,
        ObjectMap,
        Record,    ///< anonymous record with ordered fields
        Instance,  ///< an object of a registered class
        ClassValue,
        EnumType,
        EnumValue,  ///< a constructor of an enum with the arguments it takes
        Function,   ///< a callable, compared by identity
    };
    struct EnumRef {
        const Enum* type = nullptr;
        int         index = 0;
        /// Null when the constructor takes none; compared by identity, so a value with arguments is an object.
        std::shared_ptr<const DynamicArray> arguments;
        bool                                operator==(const EnumRef&) const = default;
    };

    // construction
    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    template <std::same_as<bool> B>
    Dynamic(B value) : kind_(Kind::Bool), value_(static_cast<bool>(value)) {}
    Dynamic(int value) : kind_(Kind::Int), value_(value) {}
    Dynamic(double value) : kind_(Kind::Float), value_(value) {}
    Dynamic(const char* value) : kind_(Kind::String), value_(std::string(value)) {}
    Dynamic(std::string value) : kind_(Kind::String), value_(std::move(value)) {}
    Dynamic(const Dynamic&) = default;
    Dynamic(Dynamic&&) = default;
    Dynamic& operator=(const Dynamic&) = default;
    Dynamic& operator=(Dynamic&&) = default;
    /// The last reference to a container frees what it holds after it and not inside it, so a value nested
    /// however deep is freed on a stack of fixed depth.
    ~Dynamic() {
        if ((kind_ >= Kind::Array && kind_ <= Kind::Record) || kind_ == Kind::EnumValue) releaseHeld();
    }

    static Dynamic makeArray(std::initializer_list<Dynamic> items = {});
    static Dynamic makeList(std::initializer_list<Dynamic> items = {});
    /// Fields keep the order given.
    static Dynamic makeRecord(std::initializer_list<std::pair<std::string, Dynamic>> fields = {});
    static Dynamic makeStringMap(std::initializer_list<std::pair<std::string, Dynamic>> entries = {});
    static Dynamic makeIntMap();
    static Dynamic makeObjectMap();
    static Dynamic makeBytes(DynamicBytes bytes = {});
    static Dynamic makeDate(double millisecondsUtc);
    /// Null for a null object.
    static Dynamic makeInstance(std::shared_ptr<ObjectBase> object);
    static Dynamic makeClass(const Class& type);
    static Dynamic makeEnumType(const Enum& type);
    /// Throws lang::Error when the index is out of range or the arguments do not fit the constructor.
    static Dynamic makeEnumValue(const Enum& type, int index, DynamicArray arguments = {});
    /// Null for an empty function. Copies of the value name the same function.
    static Dynamic makeFunction(DynamicFunction function);

    // kind
    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool isFunction() const { return kind_ == Kind::Function; }
    /// Records and string-keyed maps: both hold named entries.
    bool hasNamedEntries() const { return kind_ == Kind::Record || kind_ == Kind::StringMap; }

    // scalars; each throws lang::Error when the kind does not fit
    bool               asBool() const;
    int                asInt() const;  ///< a Float goes through lang::num::toInt
    double             asFloat() const;
    const std::string& asString() const;
    double             dateMs() const;

    // containers; each throws lang::Error when the kind does not fit
    DynamicArray&                      array() const;  ///< arrays and lists
    DynamicBytes&                      bytes() const;
    DynamicMap<std::string>&           stringMap() const;  ///< string maps and records
    DynamicMap<int>&                   intMap() const;
    DynamicObjectMap&                  objectMap() const;
    const std::shared_ptr<ObjectBase>& instance() const;
    const Class&                       classValue() const;
    const Enum&                        enumType() const;
    EnumRef                            enumValue() const;
    /// The enum value's arguments; empty for a constructor that takes none.
    const DynamicArray& enumArguments() const;
    /// Calls a function value; throws lang::Error when this is not one.
    Dynamic call(const DynamicArray& arguments) const;

    // named access for records and string maps
    /// Null when the entry is missing or this value has no named entries.
    Dynamic get(const std::string& name) const;
    /// Throws lang::Error when this value has no named entries.
    void set(const std::string& name, Dynamic value) const;
    bool has(const std::string& name) const;

    /// Identity for shared containers and instances, value for scalars (NaN is the same as NaN).
    bool same(const Dynamic& other) const;
    /// The address of the shared container or instance this value names; null for scalars and dates.
    const void* identity() const;
    /// Deep structural equality; the kinds must match (Int 1 differs from Float 1.0). Values must not contain
    /// themselves.
    bool operator==(const Dynamic& other) const;

    /// The standard text form: "null", "true", numbers as "%.15g", strings unchanged, "[1,2]", "{a: 1}",
    /// "ArcSaveStatus.SUCCESS".
    std::string toString() const;

private:
    Dynamic(Kind kind, auto value) : kind_(kind), value_(std::move(value)) {}
    void requireKind(bool fits, const char* wanted) const;
    /// Whether this is the last reference to an array, list, map, record or enum argument list.
    bool isLastHolder() const noexcept;
    /// Never throws, as it runs in the destructor.
    void releaseHeld() noexcept;

    using Value =
        std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<DynamicBytes>,
                     std::shared_ptr<DynamicArray>, std::shared_ptr<DynamicMap<std::string>>,
                     std::shared_ptr<DynamicMap<int>>, std::shared_ptr<DynamicObjectMap>, std::shared_ptr<ObjectBase>,
                     const Class*, const Enum*, EnumRef, std::shared_ptr<const DynamicFunction>>;
    Kind  kind_ = Kind::Null;
    Value value_;
};

/// An insertion-ordered map, so records write their fields in the order they were made.
template <class K>
class DynamicMap {
public:
    using Entry = std::pair<K, Dynamic>;

    bool           has(const K& key) const { return index_.count(key) != 0; }
    const Dynamic* find(const K& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    /// Null when missing.
    Dynamic get(const K& key) const {
        const Dynamic* value = find(key);
        return value ? *value : Dynamic();
    }
    /// Replaces an existing entry in place; a new key goes to the end.
    void set(const K& key, Dynamic value) {
        auto found = index_.find(key);
        if (found != index_.end()) {
            entries_[found->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }
    /// Costs what follows the entry: removing the last one, as a block that ends does with its locals, costs one
    /// look-up however many come before it.
    bool remove(const K& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        size_t at = found->second;
        index_.erase(found);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < entries_.size(); ++i) index_.find(entries_[i].first)->second = i;
        return true;
    }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    bool   empty() const { return entries_.empty(); }
    auto   begin() const { return entries_.begin(); }
    auto   end() const { return entries_.end(); }

private:
    std::vector<Entry>            entries_;
    std::unordered_map<K, size_t> index_;
};

/// A map keyed by any value: objects by identity, scalars by value (Dynamic::same). Linear look-up.
class DynamicObjectMap {
public:
    using Entry = std::pair<Dynamic, Dynamic>;

    const Dynamic* find(const Dynamic& key) const;
    Dynamic        get(const Dynamic& key) const;
    void           set(const Dynamic& key, Dynamic value);
    bool           remove(const Dynamic& key);
    size_t         size() const { return entries_.size(); }
    auto           begin() const { return entries_.begin(); }
    auto           end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace lang
