/*
 * Answers a reader's class and enum names: the default resolver refuses every class and looks
 * enums up by registered name.
 */
#include "tamsk/Resolver.h"

#include "lang/Enum.h"

namespace tamsk {

const lang::Class* DefaultResolver::resolveClass(const std::string&) const {
    return nullptr;
}

const lang::Enum* DefaultResolver::resolveEnum(const std::string& name) const {
    return lang::Enum::byName(name);
}

const NullResolver& NullResolver::instance() {
    static const NullResolver shared;
    return shared;
}

}  // namespace tamsk
