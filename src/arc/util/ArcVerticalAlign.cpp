/*
 * Describes the vertical alignment enum as data and converts between value and name by list
 * position, so the name list must keep the order of the enumerators.
 */
#include "arc/util/ArcVerticalAlign.h"

#include "lang/Enum.h"

namespace arc {

const lang::Enum& enumType(ArcVerticalAlign) {
    // Defined on the first call, then reused.
    static const lang::Enum& type = lang::Enum::define("arc.util.ArcVerticalAlign", {"TOP", "CENTER", "BOTTOM"});
    return type;
}

std::string toString(ArcVerticalAlign value) {
    return "ArcVerticalAlign." + enumType(value).constructors()[static_cast<int>(value)];
}

std::optional<ArcVerticalAlign> verticalAlignFromName(const std::string& name) {
    int index = enumType(ArcVerticalAlign{}).indexOf(name);
    if (index < 0) return std::nullopt;
    return static_cast<ArcVerticalAlign>(index);
}

}  // namespace arc
