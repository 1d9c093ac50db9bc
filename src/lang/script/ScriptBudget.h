#pragma once

#include <cstddef>

#include "lang/Dynamic.h"

namespace lang {

/// What one command may build. A command has no loops, yet a short one could copy a long string into many places
/// or join texts step by step, and a long one could make a huge literal: each value that a part of the command
/// gives counts, a string with its bytes, a new array or record with its slots. Past either limit the command
/// fails with a ScriptError.
class ScriptBudget {
public:
    static constexpr size_t MAX_VALUES = 20000;
    static constexpr size_t MAX_BYTES = 16 << 20;

    /// A new command starts with the whole budget.
    void reset();
    /// One value given; a string also counts its bytes. Runs for every part of every command, so kept inline.
    void count(const Dynamic& value) {
        if (++values_ > MAX_VALUES) refuseValues();
        if (value.kind() == Dynamic::Kind::String) countBytes(value.asString().size());
    }
    /// The slots of a new array or record, each of the given size.
    void countSlots(size_t slots, size_t slotBytes);

private:
    [[noreturn]] static void refuseValues();
    void                     countBytes(size_t bytes);

    size_t values_ = 0;
    size_t bytes_ = 0;
};

}  // namespace lang
