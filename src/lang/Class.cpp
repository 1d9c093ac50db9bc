/*
 * Keeps one program-wide table of class handles, found by dotted name or by exact C++ type.
 * Handles are added and never removed, so the references given out stay valid while the program
 * runs.
 */
#include "lang/Class.h"

#include <deque>
#include <unordered_map>

#include "lang/ClassStatics.h"
#include "lang/Error.h"

namespace lang {
namespace {

struct Registry {
    std::deque<Class>                                 classes;  // stable addresses
    std::unordered_map<std::string, const Class*>     byName;
    std::unordered_map<std::type_index, const Class*> byType;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

const Class& Class::registerClass(Class handle) {
    Registry& r = registry();
    r.classes.push_back(std::move(handle));
    const Class* stored = &r.classes.back();
    r.byName[stored->name_] = stored;
    r.byType[stored->type_] = stored;
    return *stored;
}

const Class* Class::byName(const std::string& name) {
    auto found = registry().byName.find(name);
    return found == registry().byName.end() ? nullptr : found->second;
}

const Class* Class::ofInstance(const ObjectBase& object) {
    // Matches the exact runtime type: an object of an unregistered subclass gives null, not the
    // handle of its base.
    auto found = registry().byType.find(std::type_index(typeid(object)));
    return found == registry().byType.end() ? nullptr : found->second;
}

std::shared_ptr<Object> Class::create() const {
    if (!factory_) throw Error(name_ + " cannot be created without arguments");
    return factory_();
}

const ClassStatics* Class::statics() const {
    if (!statics_) return nullptr;
    const ClassStatics& table = statics_();
    // A subclass that merely inherits `staticMembers` reaches its base's table here; the owner's
    // name differs from its own, so it gets null.
    return table.owner() == name_ ? &table : nullptr;
}

}  // namespace lang
