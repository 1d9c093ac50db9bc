#include "lang/script/ScriptBudget.h"

#include "lang/Num.h"
#include "lang/script/ScriptError.h"

namespace lang {

void ScriptBudget::reset() {
    values_ = 0;
    bytes_ = 0;
}

void ScriptBudget::refuseValues() {
    throw ScriptError("Command too large: more than " + num::formatInt(static_cast<int>(MAX_VALUES)) + " values");
}

void ScriptBudget::countSlots(size_t slots, size_t slotBytes) {
    countBytes(slots * slotBytes);
}

void ScriptBudget::countBytes(size_t bytes) {
    // Compared before adding, so no count can wrap.
    if (bytes > MAX_BYTES - bytes_) {
        throw ScriptError("Command too large: more than " + num::formatInt(static_cast<int>(MAX_BYTES >> 20)) + " MiB");
    }
    bytes_ += bytes;
}

}  // namespace lang
