/*
 * Maps the two axes to and from their names by position, so the name list and the enumerators must
 * keep the same order; an unknown name gives nullopt.
 */
#include "game/helpers/effects/Type.h"

#include "lang/Enum.h"

namespace game::helpers::effects {

const lang::Enum& enumType(Type) {
    static const lang::Enum& type = lang::Enum::define("helpers.effects.Type", {"HORIZONTAL", "VERTICAL"});
    return type;
}

std::string toString(Type type) {
    return enumType(type).constructors()[static_cast<int>(type)];
}

std::optional<Type> typeFromName(const std::string& name) {
    int index = enumType(Type::HORIZONTAL).indexOf(name);
    if (index < 0) return std::nullopt;
    return static_cast<Type>(index);
}

}  // namespace game::helpers::effects
