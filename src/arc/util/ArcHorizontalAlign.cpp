/*
 * Registers the enum's names once, on first use, and converts values to names and back through
 * that table, whose order has to match the numbers in the header.
 */
#include "arc/util/ArcHorizontalAlign.h"

#include "lang/Enum.h"

namespace arc {

const lang::Enum& enumType(ArcHorizontalAlign) {
    static const lang::Enum& type = lang::Enum::define("arc.util.ArcHorizontalAlign", {"LEFT", "CENTER", "RIGHT"});
    return type;
}

std::string toString(ArcHorizontalAlign value) {
    return "ArcHorizontalAlign." + enumType(value).constructors()[static_cast<int>(value)];
}

std::optional<ArcHorizontalAlign> horizontalAlignFromName(const std::string& name) {
    int index = enumType(ArcHorizontalAlign{}).indexOf(name);
    // A negative index means an unknown name.
    if (index < 0) return std::nullopt;
    return static_cast<ArcHorizontalAlign>(index);
}

}  // namespace arc
