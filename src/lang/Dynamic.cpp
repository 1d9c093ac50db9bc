/*
 * Implements a value whose kind is known only at run time: a kind tag beside a variant that holds
 * either the plain value or a pointer to shared storage. The make functions pair tag and storage,
 * and the accessors check the tag before they read the variant, so a mismatch ends in a
 * lang::Error. Containers are shared by reference, which gives two comparisons: `same` for
 * identity and `==` for contents. Releasing the last reference to a container goes through a
 * per-thread queue, so deep nesting does not deepen the stack. The object-keyed map at the end
 * finds its keys with `same`.
 */
#include "lang/Dynamic.h"

#include <cmath>
#include <ctime>
#include <new>
#include <vector>

#include "lang/Class.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/Num.h"

namespace lang {
namespace {

// Indexed by the number of the kind, so the names must stand in the order of `Dynamic::Kind`; a
// kind added there needs its name at the same place here.
const char* kindName(Dynamic::Kind kind) {
    static const char* names[] = {"null",   "Bool",     "Int",   "Float",     "String",    "Date",
                                  "Bytes",  "Array",    "List",  "StringMap", "IntMap",    "ObjectMap",
                                  "Record", "Instance", "Class", "Enum",      "EnumValue", "Function"};
    return names[static_cast<int>(kind)];
}

// Spells the non-finite values itself, so `formatFloat` is given finite numbers only.
std::string floatText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return num::formatFloat(value);
}

std::string dateText(double ms) {
    // Beyond 100 million days from 1970 no date exists, and the seconds would overflow time_t.
    constexpr double MAX_DATE_MS = 8.64e15;
    if (!std::isfinite(ms) || std::abs(ms) > MAX_DATE_MS) return "Invalid Date";
    // Rounds down, not towards zero, so times before 1970 fall in the right second: -1 ms becomes
    // second -1, where truncation would give 0.
    std::time_t seconds = static_cast<std::time_t>(std::floor(ms / 1000.0));
    std::tm     local{};
    localtime_r(&seconds, &local);
    // Room enough for the widest date the limit above lets through: a six-digit year with a minus
    // sign makes 22 characters and the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The part after the last dot: "arc.util.ArcSaveStatus" gives "ArcSaveStatus"; a name without a
// dot comes back whole.
std::string shortName(const std::string& dotted) {
    auto dot = dotted.rfind('.');
    return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

// Joins the entries in the map's own order, as in "{a: 1, b: 2}"; `keyText` turns each key type
// into text, and an empty map gives "{}".
template <class Map>
std::string entriesText(const Map& map, auto keyText) {
    std::string text = "{";
    bool        first = true;
    for (const auto& [key, value] : map) {
        if (!first) text += ", ";
        first = false;
        text += keyText(key) + ": " + value.toString();
    }
    return text + "}";
}

/// Whether the value holds the only reference to a T: read with get_if, which cannot throw inside a destructor.
template <class T, class Value>
bool soleHolder(const Value& value) noexcept {
    const auto* held = std::get_if<std::shared_ptr<T>>(&value);
    // A null pointer counts 0, so a value already emptied or moved from is not taken for a last
    // holder.
    return held && held->use_count() == 1;
}

// One queue per thread, only while a release runs.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
/// The containers that wait to be freed while an outer release runs on this thread; null when none runs.
thread_local std::vector<Dynamic>* awaitingRelease = nullptr;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

// Covers the kinds whose shared storage holds further Dynamics, the ones that can nest in each
// other. The other kinds answer false and are freed the ordinary way.
bool Dynamic::isLastHolder() const noexcept {
    switch (kind_) {
        case Kind::Array:
        case Kind::List:
            return soleHolder<DynamicArray>(value_);
        case Kind::StringMap:
        case Kind::Record:
            return soleHolder<DynamicMap<std::string>>(value_);
        case Kind::IntMap:
            return soleHolder<DynamicMap<int>>(value_);
        case Kind::ObjectMap:
            return soleHolder<DynamicObjectMap>(value_);
        case Kind::EnumValue: {
            const auto* ref = std::get_if<EnumRef>(&value_);
            // An enum value without arguments has a null pointer here, whose count of 0 answers
            // false.
            return ref && ref->arguments.use_count() == 1;
        }
        default:
            return false;
    }
}

// Turns the recursive freeing of nested containers into a loop. For [[[]]] the outermost call
// frees the outer list, whose item queues itself; the loop then frees that one, which queues the
// innermost, and so on, at a constant stack depth.
void Dynamic::releaseHeld() noexcept {
    if (!isLastHolder()) return;
    if (awaitingRelease) {
        try {
            // When the queue cannot grow, `push_back` throws before it moves anything, so this
            // value still holds its container for the handler below.
            awaitingRelease->push_back(std::move(*this));
            return;
        } catch (const std::bad_alloc&) {
            // No room to queue it: it frees its items here, one level deeper, and they queue as usual.
            value_ = Value();
            return;
        }
    }
    // Freeing a container destroys its items, and each item that is itself the last reference to a container
    // joins the queue instead of freeing its own items from within.
    std::vector<Dynamic> queue;
    // Must be set before the value is cleared: clearing runs the release of the items, which look
    // for the queue through this pointer.
    awaitingRelease = &queue;
    value_ = Value();
    while (!queue.empty()) {
        // Taken out of the queue before it is freed, since freeing it may push more items and move
        // the queue's storage. The slot left behind holds nothing, so `pop_back` releases nothing.
        Dynamic next = std::move(queue.back());
        queue.pop_back();
        next.value_ = Value();
    }
    // The queue is a local: the pointer must be cleared before it goes, or the next release on
    // this thread would push into a dead vector.
    awaitingRelease = nullptr;
}

Dynamic Dynamic::makeArray(std::initializer_list<Dynamic> items) {
    return Dynamic(Kind::Array, std::make_shared<DynamicArray>(items));
}

// Shares its storage type with an Array; only the kind differs, yet that is enough to make a List
// and an Array of equal items unequal.
Dynamic Dynamic::makeList(std::initializer_list<Dynamic> items) {
    return Dynamic(Kind::List, std::make_shared<DynamicArray>(items));
}

Dynamic Dynamic::makeRecord(std::initializer_list<std::pair<std::string, Dynamic>> fields) {
    auto map = std::make_shared<DynamicMap<std::string>>();
    for (const auto& [name, value] : fields) map->set(name, value);
    return Dynamic(Kind::Record, std::move(map));
}

Dynamic Dynamic::makeStringMap(std::initializer_list<std::pair<std::string, Dynamic>> entries) {
    auto map = std::make_shared<DynamicMap<std::string>>();
    for (const auto& [key, value] : entries) map->set(key, value);
    return Dynamic(Kind::StringMap, std::move(map));
}

Dynamic Dynamic::makeIntMap() {
    return Dynamic(Kind::IntMap, std::make_shared<DynamicMap<int>>());
}

Dynamic Dynamic::makeObjectMap() {
    return Dynamic(Kind::ObjectMap, std::make_shared<DynamicObjectMap>());
}

Dynamic Dynamic::makeBytes(DynamicBytes bytes) {
    return Dynamic(Kind::Bytes, std::make_shared<DynamicBytes>(std::move(bytes)));
}

// Stored as a double, just as a Float is, so only the kind tells the two apart.
Dynamic Dynamic::makeDate(double millisecondsUtc) {
    return Dynamic(Kind::Date, millisecondsUtc);
}

Dynamic Dynamic::makeInstance(std::shared_ptr<ObjectBase> object) {
    // A null object becomes the Null value, so an Instance made here has an object that `toString`
    // can dereference.
    if (!object) return Dynamic();
    return Dynamic(Kind::Instance, std::move(object));
}

Dynamic Dynamic::makeClass(const Class& type) {
    // Keeps the address of the handle without owning it; two class values are the same when they
    // point to one handle.
    return Dynamic(Kind::ClassValue, &type);
}

Dynamic Dynamic::makeEnumType(const Enum& type) {
    return Dynamic(Kind::EnumType, &type);
}

// Checks the index and the argument count up front, so later readers such as `toString` index the
// constructors unchecked. With two constructors, 0 and 1 pass while -1 and 2 throw.
Dynamic Dynamic::makeEnumValue(const Enum& type, int index, DynamicArray arguments) {
    if (index < 0 || index >= static_cast<int>(type.constructors().size())) {
        throw Error("Invalid enum index " + type.name() + "@" + num::formatInt(index));
    }
    int wanted = type.argumentCount(index);
    if (static_cast<int>(arguments.size()) != wanted) {
        std::string count = wanted == 0   ? "no arguments"
                            : wanted == 1 ? "1 argument"
                                          : num::formatInt(wanted) + " arguments";
        throw Error("Enum constructor " + type.name() + "." + type.constructors()[index] + " takes " + count);
    }
    // The pointer stays null when there are no arguments; `enumArguments` and `toString` rely on
    // null meaning none.
    EnumRef ref{&type, index, nullptr};
    if (!arguments.empty()) ref.arguments = std::make_shared<const DynamicArray>(std::move(arguments));
    return Dynamic(Kind::EnumValue, std::move(ref));
}

Dynamic Dynamic::makeFunction(DynamicFunction function) {
    // An empty function becomes Null, so `call` on it reports a wrong kind instead of invoking
    // nothing.
    if (!function) return Dynamic();
    return Dynamic(Kind::Function, std::make_shared<const DynamicFunction>(std::move(function)));
}

// The caller passes the outcome of its own test, as some accessors accept more than one kind.
// Running it before `std::get` gives an error that names both kinds, not a bare
// std::bad_variant_access.
void Dynamic::requireKind(bool fits, const char* wanted) const {
    if (!fits) throw Error(std::string("Expected ") + wanted + ", found " + kindName(kind_));
}

bool Dynamic::asBool() const {
    requireKind(kind_ == Kind::Bool, "Bool");
    return std::get<bool>(value_);
}

int Dynamic::asInt() const {
    // Numbers convert both ways between Int and Float, here through `num::toInt`; other kinds, a
    // numeric String included, throw.
    if (kind_ == Kind::Float) return num::toInt(std::get<double>(value_));
    requireKind(kind_ == Kind::Int, "Int");
    return std::get<int>(value_);
}

double Dynamic::asFloat() const {
    if (kind_ == Kind::Int) return std::get<int>(value_);
    requireKind(kind_ == Kind::Float, "Float");
    return std::get<double>(value_);
}

const std::string& Dynamic::asString() const {
    requireKind(kind_ == Kind::String, "String");
    return std::get<std::string>(value_);
}

double Dynamic::dateMs() const {
    requireKind(kind_ == Kind::Date, "Date");
    return std::get<double>(value_);
}

// A const method that returns a mutable reference: the value is a handle to shared storage, so a
// change made through it shows in every holder of that storage.
DynamicArray& Dynamic::array() const {
    requireKind(kind_ == Kind::Array || kind_ == Kind::List, "Array");
    return *std::get<std::shared_ptr<DynamicArray>>(value_);
}

DynamicBytes& Dynamic::bytes() const {
    requireKind(kind_ == Kind::Bytes, "Bytes");
    return *std::get<std::shared_ptr<DynamicBytes>>(value_);
}

DynamicMap<std::string>& Dynamic::stringMap() const {
    requireKind(hasNamedEntries(), "StringMap");
    return *std::get<std::shared_ptr<DynamicMap<std::string>>>(value_);
}

DynamicMap<int>& Dynamic::intMap() const {
    requireKind(kind_ == Kind::IntMap, "IntMap");
    return *std::get<std::shared_ptr<DynamicMap<int>>>(value_);
}

DynamicObjectMap& Dynamic::objectMap() const {
    requireKind(kind_ == Kind::ObjectMap, "ObjectMap");
    return *std::get<std::shared_ptr<DynamicObjectMap>>(value_);
}

const std::shared_ptr<ObjectBase>& Dynamic::instance() const {
    requireKind(kind_ == Kind::Instance, "Instance");
    return std::get<std::shared_ptr<ObjectBase>>(value_);
}

const Class& Dynamic::classValue() const {
    requireKind(kind_ == Kind::ClassValue, "Class");
    return *std::get<const Class*>(value_);
}

const Enum& Dynamic::enumType() const {
    requireKind(kind_ == Kind::EnumType, "Enum");
    return *std::get<const Enum*>(value_);
}

// Returns a copy, which keeps the arguments alive even if this value is changed meanwhile.
Dynamic::EnumRef Dynamic::enumValue() const {
    requireKind(kind_ == Kind::EnumValue, "EnumValue");
    return std::get<EnumRef>(value_);
}

const DynamicArray& Dynamic::enumArguments() const {
    // Returned by reference for values without arguments, so it has to outlive the call.
    static const DynamicArray none;
    requireKind(kind_ == Kind::EnumValue, "EnumValue");
    const auto& arguments = std::get<EnumRef>(value_).arguments;
    return arguments ? *arguments : none;
}

Dynamic Dynamic::call(const DynamicArray& arguments) const {
    requireKind(kind_ == Kind::Function, "Function");
    // The call may let go of this very value (a script's variable or entry set anew): the function lives on for it.
    const std::shared_ptr<const DynamicFunction> function = std::get<std::shared_ptr<const DynamicFunction>>(value_);
    return (*function)(arguments);
}

Dynamic Dynamic::get(const std::string& name) const {
    // Reading a name from a kind without named entries gives Null, and `has` gives false, whereas
    // `set` throws on such a value.
    if (!hasNamedEntries()) return Dynamic();
    return stringMap().get(name);
}

void Dynamic::set(const std::string& name, Dynamic value) const {
    stringMap().set(name, std::move(value));
}

bool Dynamic::has(const std::string& name) const {
    return hasNamedEntries() && stringMap().has(name);
}

// Compares plain values by value and shared storage by address: two separate arrays with equal
// items are not the same. Int 1 and Float 1.0 differ in kind and so are not the same either.
bool Dynamic::same(const Dynamic& other) const {
    if (kind_ != other.kind_) return false;
    if (kind_ == Kind::Float || kind_ == Kind::Date) {
        double a = std::get<double>(value_), b = std::get<double>(other.value_);
        // NaN counts as the same as NaN, unlike in plain C++, so a NaN key can be found again in a
        // DynamicObjectMap.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    return value_ == other.value_;
}

// The address of the shared storage, for alternatives that are smart pointers. The rest give null,
// among them numbers, strings, enum values and the raw pointers of class and enum types.
const void* Dynamic::identity() const {
    return std::visit(
        [](const auto& held) -> const void* {
            if constexpr (requires { held.get(); }) {
                return held.get();
            } else {
                return nullptr;
            }
        },
        value_);
}

bool Dynamic::operator==(const Dynamic& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Bytes:
            return bytes() == other.bytes();
        case Kind::Array:
        case Kind::List:
            return array() == other.array();
        case Kind::StringMap:
        case Kind::Record: {
            const auto& mine = stringMap();
            const auto& theirs = other.stringMap();
            // With equal sizes and unique keys, finding each of our keys on the other side is
            // enough. Order plays no part: {a: 1, b: 2} equals {b: 2, a: 1}.
            if (mine.size() != theirs.size()) return false;
            for (const auto& [key, value] : mine) {
                const Dynamic* found = theirs.find(key);
                if (!found || !(*found == value)) return false;
            }
            return true;
        }
        case Kind::IntMap: {
            if (intMap().size() != other.intMap().size()) return false;
            for (const auto& [key, value] : intMap()) {
                const Dynamic* found = other.intMap().find(key);
                if (!found || !(*found == value)) return false;
            }
            return true;
        }
        case Kind::ObjectMap: {
            // The size check also keeps `theirs` from running past the end in the loop below.
            if (objectMap().size() != other.objectMap().size()) return false;
            auto theirs = other.objectMap().begin();
            for (const auto& [key, value] : objectMap()) {
                // Entries are compared pairwise in order, so the same entries inserted in another
                // order are unequal. Keys are compared by contents, so two maps keyed by separate
                // but equal arrays can match, though a look-up with the other's key would fail.
                if (!(key == theirs->first) || !(value == theirs->second)) return false;
                ++theirs;
            }
            return true;
        }
        case Kind::EnumValue: {
            EnumRef mine = enumValue(), theirs = other.enumValue();
            return mine.type == theirs.type && mine.index == theirs.index && enumArguments() == other.enumArguments();
        }
        default:
            // Instances, functions, classes and enum types are equal only when identical; numbers
            // and strings go by value.
            return same(other);
    }
}

std::string Dynamic::toString() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return asBool() ? "true" : "false";
        case Kind::Int:
            return num::formatInt(asInt());
        case Kind::Float:
            return floatText(asFloat());
        case Kind::String:
            return asString();
        case Kind::Date:
            return dateText(dateMs());
        case Kind::Bytes:
            return "[Bytes " + num::formatInt(static_cast<int>(bytes().size())) + "]";
        case Kind::Array:
        case Kind::List: {
            std::string text = "[";
            // Items are joined by a bare comma and strings are not quoted: the strings "a" and "b"
            // give "[a,b]".
            for (size_t i = 0; i < array().size(); ++i) text.append(i ? "," : "").append(array()[i].toString());
            return text + "]";
        }
        case Kind::StringMap:
        case Kind::Record:
            return entriesText(stringMap(), [](const std::string& key) { return key; });
        case Kind::IntMap:
            return entriesText(intMap(), [](int key) { return num::formatInt(key); });
        case Kind::ObjectMap:
            return entriesText(objectMap(), [](const Dynamic& key) { return key.toString(); });
        case Kind::Instance: {
            // Falls back to a fixed text when the object's exact class was never registered.
            const Class* type = Class::ofInstance(*instance());
            return type ? type->name() : "[object]";
        }
        case Kind::ClassValue:
            return classValue().name();
        case Kind::EnumType:
            return enumType().name();
        case Kind::EnumValue: {
            EnumRef     value = enumValue();
            std::string text = shortName(value.type->name()) + "." + value.type->constructors()[value.index];
            if (!value.arguments) return text;
            for (size_t i = 0; i < value.arguments->size(); ++i) {
                // The opening parenthesis takes the place of the comma before the first argument:
                // constructor "Rgb" of "arc.Color" with 1 and 2 gives "Color.Rgb(1,2)".
                text.append(i ? "," : "(").append((*value.arguments)[i].toString());
            }
            return text + ")";
        }
        case Kind::Function:
            return "<function>";
    }
    return "null";
}

// Walks the entries one by one, so the cost grows with the map. Container keys match by identity:
// an equal copy of an array used as a key finds nothing.
const Dynamic* DynamicObjectMap::find(const Dynamic& key) const {
    for (const auto& entry : entries_) {
        if (entry.first.same(key)) return &entry.second;
    }
    return nullptr;
}

Dynamic DynamicObjectMap::get(const Dynamic& key) const {
    const Dynamic* value = find(key);
    // A missing key and a stored Null read alike; `find` tells them apart.
    return value ? *value : Dynamic();
}

void DynamicObjectMap::set(const Dynamic& key, Dynamic value) {
    for (auto& entry : entries_) {
        if (entry.first.same(key)) {
            // Replaces in place, so the entry keeps its position, which both `toString` and the
            // equality of object maps depend on.
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

bool DynamicObjectMap::remove(const Dynamic& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first.same(key)) {
            entries_.erase(it);
            // Stops at the first match: `set` never adds a second entry for the same key, and the
            // erase has invalidated the iterator.
            return true;
        }
    }
    return false;
}

}  // namespace lang
