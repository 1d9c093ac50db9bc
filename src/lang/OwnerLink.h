#pragma once

#include <memory>
#include <string>

#include "lang/Error.h"
#include "lang/Object.h"

namespace lang {

/// The weak link a holder keeps to its owner; empty for a null owner. An owner that no shared owner holds has no weak
/// reference to give, and a link made from it would reach nothing for good, so it throws `Error` with the text
/// "<whose> must be held by a shared owner" ("A timer's manager ...").
template <class T>
std::weak_ptr<T> ownerLink(T* owner, const std::string& whose) {
    if (!owner) return {};
    std::weak_ptr<T> link = owner->template weakSelf<T>();
    if (link.expired()) throw Error(whose + " must be held by a shared owner");
    return link;
}

}  // namespace lang
