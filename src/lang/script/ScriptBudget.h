#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "lang/Dynamic.h"

namespace lang {

/// What one command may build. A command has no loops, yet a short one could copy a long string into many places
/// or join texts step by step, and a long one could make a huge literal: each value that a part of the command
/// gives counts, a string with its bytes, a new array or record with its slots. The walks that look for a value
/// holding itself count the values they look through. Past any limit the command fails with a ScriptError.
class ScriptBudget {
public:
    static constexpr size_t MAX_VALUES = 20000;
    static constexpr size_t MAX_BYTES = 16 << 20;
    /// In the units of ScriptCycleCheck, where a number looked at counts one and a container sixteen: about a quarter
    /// of a second of walking in a release build, and more than a session can hold, so that one store of anything it
    /// holds fits.
    static constexpr size_t MAX_WALKED = 16'000'000;
    /// What an array or record costs beside its slots: its shared block and the container itself.
    static constexpr size_t CONTAINER_BYTES = 64;
    static constexpr size_t ARRAY_SLOT_BYTES = sizeof(Dynamic);
    /// An entry and its place in the look-up index.
    static constexpr size_t RECORD_SLOT_BYTES =
        sizeof(DynamicMap<std::string>::Entry) + sizeof(std::pair<std::string, size_t>);

    /// A new command starts with the whole budget, its bytes within the room its session has left.
    void reset(size_t sessionRoom = MAX_BYTES);
    /// One value given; a string also counts its bytes. Runs for every part of every command, so kept inline.
    void count(const Dynamic& value) {
        if (++values_ > MAX_VALUES) refuseValues();
        if (value.kind() == Dynamic::Kind::String) countBytes(value.asString().size());
    }
    /// A new array or record of the given slots, each of the given size.
    void countContainer(size_t slots, size_t slotBytes);
    /// Slots added to a container that exists, each of the given size.
    void countSlots(size_t slots, size_t slotBytes);
    /// The values a walk looked through.
    void countWalked(size_t values);

    /// What the command built so far, in bytes.
    size_t bytes() const { return bytes_; }
    /// The values the command's walks looked through so far.
    size_t walked() const { return walked_; }

private:
    [[noreturn]] static void refuseValues();
    void                     countBytes(size_t bytes);

    size_t values_ = 0;
    size_t bytes_ = 0;
    size_t walked_ = 0;
    size_t maxBytes_ = MAX_BYTES;
};

}  // namespace lang
