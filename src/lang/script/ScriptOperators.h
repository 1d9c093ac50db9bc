#pragma once

#include <string>

#include "lang/Dynamic.h"
#include "lang/script/ScriptSymbols.h"

/// The operators of the console's script language on the engine's dynamic values. Int arithmetic wraps in 32 bits,
/// "/" always gives a Float, "+" with a string on either side joins texts, bit operators take Ints only, "==" compares
/// numbers by value and containers by identity. A wrong kind of operand throws ScriptError.
namespace lang::scriptops {

/// A string that a script builds may not grow beyond this many bytes.
inline constexpr size_t MAX_STRING_LENGTH = 1 << 20;

Dynamic unary(ScriptOp op, const Dynamic& operand);
/// Every binary operator but And and Or, which the interpreter evaluates lazily.
Dynamic binary(ScriptOp op, const Dynamic& left, const Dynamic& right);
bool    equals(const Dynamic& left, const Dynamic& right);
/// The value of a condition; throws unless it is a Bool.
bool condition(const Dynamic& value);
/// The text of a value for joining, within MAX_STRING_LENGTH: a value reached twice is written twice, so the limit
/// is what ends a widely shared one.
std::string text(const Dynamic& value);
/// "Int", "String", "null", ... for error texts.
std::string kindText(const Dynamic& value);

}  // namespace lang::scriptops
