/*
 * Names the flush results through a table registered once, on first use, and indexed by the enum's
 * numeric value.
 */
#include "arc/util/ArcSaveStatus.h"

#include "lang/Enum.h"

namespace arc {

const lang::Enum& enumType(ArcSaveStatus) {
    static const lang::Enum& type = lang::Enum::define("arc.util.ArcSaveStatus", {"SUCCESS", "PENDING", "ERROR"});
    return type;
}

std::string toString(ArcSaveStatus status) {
    return "ArcSaveStatus." + enumType(status).constructors()[static_cast<int>(status)];
}

}  // namespace arc
