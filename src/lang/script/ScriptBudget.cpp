/*
 * Keeps the running totals of one command and throws a ScriptError at the count that would pass a
 * limit. Container and slot counts all end in countBytes, whose limit reset sets for each command.
 */
#include "lang/script/ScriptBudget.h"

#include <algorithm>

#include "lang/Num.h"
#include "lang/script/ScriptError.h"
#include "lang/script/ScriptSessionBudget.h"

namespace lang {
namespace {

std::string mebibytes(size_t bytes) {
    return num::formatInt(static_cast<int>(bytes >> 20)) + " MiB";
}

}  // namespace

void ScriptBudget::reset(size_t sessionRoom) {
    values_ = 0;
    bytes_ = 0;
    walked_ = 0;
    // The smaller limit rules: a session with 3 MiB left allows 3 MiB.
    maxBytes_ = std::min(MAX_BYTES, sessionRoom);
}

void ScriptBudget::refuseValues() {
    throw ScriptError("Command too large: more than " + num::formatInt(static_cast<int>(MAX_VALUES)) + " values");
}

void ScriptBudget::countContainer(size_t slots, size_t slotBytes) {
    countBytes(CONTAINER_BYTES);
    countSlots(slots, slotBytes);
}

void ScriptBudget::countSlots(size_t slots, size_t slotBytes) {
    countBytes(slots * slotBytes);
}

void ScriptBudget::countWalked(size_t values) {
    // `walked_` never exceeds MAX_WALKED, so the subtraction cannot wrap.
    if (values > MAX_WALKED - walked_) {
        throw ScriptError("Command too large: its stores look through more than " +
                          num::formatInt(static_cast<int>(MAX_WALKED)) + " values");
    }
    walked_ += values;
}

void ScriptBudget::countBytes(size_t bytes) {
    // Compared before adding, so no count can wrap.
    if (bytes > maxBytes_ - bytes_) {
        // A lowered limit means the session's room ran out first, so the message names the
        // session's total rather than the command's limit.
        if (maxBytes_ < MAX_BYTES) {
            throw ScriptError("Session full: its variables would hold more than " +
                              mebibytes(ScriptSessionBudget::MAX_HELD_BYTES) + "; set some to null");
        }
        throw ScriptError("Command too large: more than " + mebibytes(MAX_BYTES));
    }
    bytes_ += bytes;
}

}  // namespace lang
