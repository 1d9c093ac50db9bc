/*
 * Turns names into reads and writes on Dynamic values, so that code holding only a string such as
 * "scale.x" can reach a field, a map entry or a static member. Paths are walked one name at a
 * time: each step's result becomes the target of the next, and a write reads everything up to the
 * last dot, then sets the last name on what it found. Single steps end in the readOne and writeOne
 * pair, which ask a value's own named entries first and otherwise the property table of the
 * instance it holds. The member calls add classes, enum types and lengths on top of that pair.
 * Lookups that find nothing give null or false instead of throwing.
 */
#include "lang/PropertyTable.h"

#include <algorithm>

#include "lang/Class.h"
#include "lang/ClassStatics.h"
#include "lang/Enum.h"

namespace lang {
namespace {

/// The object an instance value names; null for any other value.
ObjectBase* instanceOf(const Dynamic& value) {
    // The pointer is borrowed from the value, so callers use it only while that value is in scope.
    return value.kind() == Dynamic::Kind::Instance ? value.instance().get() : nullptr;
}

/// Splits "a.b.c" into the leading path "a.b" and the last name "c".
std::pair<std::string, std::string> splitLast(const std::string& path) {
    // "a.b.c" has its last dot at 3, giving "a.b" and "c"; a plain "x" gives an empty leading
    // path.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) return {std::string(), path};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

}  // namespace

PropertyTable& PropertyTable::add(const std::string& name, Getter get, Setter set) {
    _entries.add({name, std::move(get), std::move(set)});
    return *this;
}

const PropertyTable::Entry* PropertyTable::find(const std::string& name) const {
    // The first match wins, so an entry here hides a base entry of the same name completely: a
    // read-only one makes the name read-only even when the base entry has a setter.
    for (const PropertyTable* table = this; table; table = table->_base) {
        if (const Entry* entry = table->_entries.find(name)) return entry;
    }
    return nullptr;
}

std::vector<std::string> PropertyTable::names() const {
    std::vector<std::string> result;
    for (const PropertyTable* table = this; table; table = table->_base) {
        for (const auto& entry : table->_entries) {
            // A name already listed by a nearer table keeps its earlier place, which matches the
            // entry that find would return.
            if (std::find(result.begin(), result.end(), entry.name) == result.end()) result.push_back(entry.name);
        }
    }
    return result;
}

Dynamic PropertyTable::read(const Dynamic& target, const std::string& path) {
    Dynamic current = target;
    size_t  start = 0;
    while (true) {
        size_t      dot = path.find('.', start);
        // For "scale.x" the first pass takes 5 characters from 0, "scale", and the second starts
        // at 6 and takes the rest, "x".
        std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        current = readOne(current, name);
        // A null on the way ends the walk at once, so the remaining names are not looked up.
        if (dot == std::string::npos || current.isNull()) return current;
        start = dot + 1;
    }
}

Dynamic PropertyTable::read(ObjectBase* target, const std::string& path) {
    return read(ref(target), path);
}

bool PropertyTable::write(const Dynamic& target, const std::string& path, const Dynamic& value) {
    auto [leading, name] = splitLast(path);
    // Writing "scale.x" calls the getter of "scale" and then the setter of "x" on the result; a
    // setter of "scale" does not run.
    Dynamic owner = leading.empty() ? target : read(target, leading);
    return writeOne(owner, name, value);
}

bool PropertyTable::write(ObjectBase* target, const std::string& path, const Dynamic& value) {
    return write(ref(target), path, value);
}

bool PropertyTable::isObject(const Dynamic& value) {
    // Kinds not listed here count as objects, so a new plain kind has to be added to the false
    // cases.
    switch (value.kind()) {
        case Dynamic::Kind::Null:
        case Dynamic::Kind::Bool:
        case Dynamic::Kind::Int:
        case Dynamic::Kind::Float:
        case Dynamic::Kind::EnumValue:
        case Dynamic::Kind::Function:
            return false;
        default:
            return true;
    }
}

Dynamic PropertyTable::ref(ObjectBase* object) {
    if (!object) return Dynamic();
    std::shared_ptr<ObjectBase> owned = object->lockShared();
    // An object no shared_ptr holds (a member, a pooled value or a stack value) is named without being kept alive.
    if (!owned) owned = std::shared_ptr<ObjectBase>(std::shared_ptr<ObjectBase>(), object);
    // In the unowned case the pointer is non-null with a use count of zero, so the value must not
    // be used after the object ends.
    return Dynamic::makeInstance(std::move(owned));
}

Dynamic PropertyTable::readMember(const Dynamic& target, const std::string& name) {
    // Dotted paths go through readOne directly, so the class, enum type and length cases below
    // answer single names only.
    switch (target.kind()) {
        case Dynamic::Kind::ClassValue: {
            const ClassStatics*        statics = target.classValue().statics();
            const ClassStatics::Entry* entry = statics ? statics->find(name) : nullptr;
            return entry ? entry->get() : Dynamic();
        }
        case Dynamic::Kind::EnumType:
            return enumConstructor(target.enumType(), name);
        case Dynamic::Kind::String:
            return name == "length" ? Dynamic(static_cast<int>(target.asString().size())) : Dynamic();
        case Dynamic::Kind::Array:
        case Dynamic::Kind::List:
            return name == "length" ? Dynamic(static_cast<int>(target.array().size())) : Dynamic();
        case Dynamic::Kind::Bytes:
            return name == "length" ? Dynamic(static_cast<int>(target.bytes().size())) : Dynamic();
        default:
            return readOne(target, name);
    }
}

bool PropertyTable::writeMember(const Dynamic& target, const std::string& name, const Dynamic& value) {
    if (target.kind() != Dynamic::Kind::ClassValue) return writeOne(target, name, value);
    const ClassStatics*        statics = target.classValue().statics();
    const ClassStatics::Entry* entry = statics ? statics->find(name) : nullptr;
    // A static without a setter is read-only and reports false before anything is called.
    if (!entry || !entry->set) return false;
    entry->set(value);
    return true;
}

std::vector<std::string> PropertyTable::memberNames(const Dynamic& object) {
    std::vector<std::string> names;
    switch (object.kind()) {
        case Dynamic::Kind::Instance: {
            const PropertyTable* table = object.instance()->propertyTable();
            if (table) names = table->names();
            break;
        }
        case Dynamic::Kind::Record:
        case Dynamic::Kind::StringMap:
            for (const auto& entry : object.stringMap()) names.push_back(entry.first);
            break;
        case Dynamic::Kind::String:
        case Dynamic::Kind::Array:
        case Dynamic::Kind::List:
        case Dynamic::Kind::Bytes:
            names.push_back("length");
            break;
        default:
            break;
    }
    return names;
}

// The function returned for a constructor with arguments holds the type by reference, so the Enum
// must outlive it; the index is copied.
Dynamic PropertyTable::enumConstructor(const Enum& type, const std::string& name) {
    int index = type.indexOf(name);
    if (index < 0) return Dynamic();
    // A constructor without arguments reads as the finished value, with no call needed.
    if (type.argumentCount(index) == 0) return Dynamic::makeEnumValue(type, index);
    // A constructor that takes arguments reads as the function that makes its values.
    return Dynamic::makeFunction(detached(
        [&type, index](const DynamicArray& arguments) { return Dynamic::makeEnumValue(type, index, arguments); }));
}

Dynamic PropertyTable::readOne(const Dynamic& target, const std::string& name) {
    if (target.hasNamedEntries()) return target.get(name);
    ObjectBase* object = instanceOf(target);
    if (!object) return Dynamic();
    const PropertyTable* table = object->propertyTable();
    const Entry*         entry = table ? table->find(name) : nullptr;
    return entry ? entry->get(*object) : Dynamic();
}

bool PropertyTable::writeOne(const Dynamic& target, const std::string& name, const Dynamic& value) {
    if (target.hasNamedEntries()) {
        // Named entries have no read-only case, so this branch reports true.
        target.set(name, value);
        return true;
    }
    ObjectBase* object = instanceOf(target);
    if (!object) return false;
    const PropertyTable* table = object->propertyTable();
    const Entry*         entry = table ? table->find(name) : nullptr;
    if (!entry || !entry->set) return false;
    // A value the setter cannot convert leaves here as an exception, not as false.
    entry->set(*object, value);
    return true;
}

}  // namespace lang
