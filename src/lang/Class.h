#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "lang/Object.h"

namespace lang {

class ClassStatics;

/// A class value: its full dotted name ("arc.util.ArcSaveStatus", "helpers.MusicBox"), a factory and an
/// is-instance test. Classes name themselves with `static constexpr const char* CLASS_NAME`.
class Class {
public:
    /// The handle of T, registered by name on first use; the same object on every call.
    template <class T>
    static const Class& of() {
        static const Class& handle = registerClass(makeHandle<T>());
        return handle;
    }

    /// Null when no class of that name has been used yet.
    static const Class* byName(const std::string& name);
    /// The most derived registered class of an object; null when its class was never registered.
    static const Class* ofInstance(const ObjectBase& object);

    const std::string& name() const { return name_; }
    /// A new instance made with no arguments; throws when the class has no such constructor.
    std::shared_ptr<Object> create() const;
    template <class B>
    std::shared_ptr<B> createAs() const {
        return std::dynamic_pointer_cast<B>(create());
    }
    bool isInstance(const ObjectBase* object) const { return object != nullptr && isInstance_(object); }
    /// The static members the class itself declares for by-name access; null when it declares none.
    const ClassStatics* statics() const;

    bool operator==(const Class& other) const { return this == &other; }
    bool operator!=(const Class& other) const { return this != &other; }

private:
    Class() = default;

    template <class T>
    static Class makeHandle() {
        Class handle;
        handle.name_ = T::CLASS_NAME;
        handle.type_ = std::type_index(typeid(T));
        handle.isInstance_ = [](const ObjectBase* object) { return dynamic_cast<const T*>(object) != nullptr; };
        if constexpr (requires { T::staticMembers(); }) handle.statics_ = &T::staticMembers;
        if constexpr (!std::is_abstract_v<T> && requires { new T(); }) {
            handle.factory_ = [] { return std::static_pointer_cast<Object>(make<T>()); };
        }
        return handle;
    }

    static const Class& registerClass(Class handle);

    std::string                              name_;
    std::type_index                          type_{typeid(void)};
    // Not a callback: a class's constructor and type test, fixed when the program registers the class.
    std::function<std::shared_ptr<Object>()> factory_;
    std::function<bool(const ObjectBase*)>   isInstance_;  // Not a callback: see factory_
    const ClassStatics& (*statics_)() = nullptr;
};

}  // namespace lang
