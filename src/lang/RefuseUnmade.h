#pragma once

#include <memory>
#include <type_traits>

#include "lang/Error.h"
#include "lang/Object.h"

namespace lang {

/// Refuses (throws `lang::Error`) a shared engine object, a `lang::Object`, that `lang::make` did not make: the
/// step rule would not hold for it, so a list that walks its entries under that rule (`WalkList`) must not take it.
/// Anything else passes: null, another kind of entry, a shared value that is no engine object.
template <class E>
void refuseUnmade(const E& /*entry*/) {}

template <class T>
void refuseUnmade(const std::shared_ptr<T>& entry) {
    using Pointee = std::remove_cv_t<T>;
    if (!entry || madeByMake(entry)) return;
    bool engineObject = false;
    if constexpr (std::is_base_of_v<Object, Pointee>) {
        engineObject = true;
    } else if constexpr (std::is_polymorphic_v<Pointee>) {
        // Listed under an interface (an input manager, say) that the object's class implements beside lang::Object.
        engineObject = dynamic_cast<const Object*>(entry.get()) != nullptr;
    }
    if (engineObject) throw Error("An object that lang::make did not make is added to a lang::WalkList");
}

}  // namespace lang
