#include "tamsk/Resolver.h"

#include "lang/Enum.h"

namespace tamsk {

const arc::Class* DefaultResolver::resolveClass(const std::string&) const {
    return nullptr;
}

const arc::Enum* DefaultResolver::resolveEnum(const std::string& name) const {
    return arc::Enum::byName(name);
}

const NullResolver& NullResolver::instance() {
    static const NullResolver shared;
    return shared;
}

}  // namespace tamsk
