#pragma once

#include <string>

#include "lang/Error.h"

namespace lang {

/// A failure of a script: bad text found by the parser, or a bad operation found while evaluating.
class ScriptError : public Error {
public:
    explicit ScriptError(const std::string& message) : Error(message) {}
};

/// A field of null was read or written; carries the field's name.
class ScriptInvalidAccess : public ScriptError {
public:
    explicit ScriptInvalidAccess(const std::string& field)
        : ScriptError("Invalid access to field " + field), field(field) {}

    std::string field;
};

}  // namespace lang
