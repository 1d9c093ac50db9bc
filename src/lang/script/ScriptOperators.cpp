/*
 * Evaluates the script operators by the kinds their operands have at run time. binary() hands each
 * operator to add, arithmetic, equals, compare or bits, and unary() deals with the prefix ones
 * itself. Operand pairs without a meaning end in a ScriptError that names the kinds through
 * kindText(). Text is built by the recursive appendText(), which holds the result to a byte limit
 * while it grows. The functions share no state, so they can be called in any order.
 */
#include "lang/script/ScriptOperators.h"

#include <cmath>
#include <cstdint>

#include "lang/Class.h"
#include "lang/Num.h"
#include "lang/script/ScriptError.h"

namespace lang::scriptops {
namespace {

using Kind = Dynamic::Kind;

/// Containers nested deeper than this are written as "...".
constexpr int MAX_TEXT_DEPTH = 32;

// Being noreturn, it lets compare() call it on a path that leaves its result unset.
[[noreturn]] void cannot(ScriptOp op, const Dynamic& left, const Dynamic& right) {
    throw ScriptError("Cannot apply " + std::string(scriptsymbols::text(op)) + " to " + kindText(left) + " and " +
                      kindText(right));
}

bool bothInt(const Dynamic& left, const Dynamic& right) {
    return left.kind() == Kind::Int && right.kind() == Kind::Int;
}

bool bothNumbers(const Dynamic& left, const Dynamic& right) {
    return left.isNumber() && right.isNumber();
}

// A text of exactly MAX_STRING_LENGTH bytes still passes.
void checkLength(size_t length) {
    if (length > MAX_STRING_LENGTH) throw ScriptError("String too long");
}

// Appends to one shared buffer, so the length check on entry and exit sees the whole text so far,
// not just this value's part. That stops a widely shared structure soon after the limit is crossed
// instead of after it is written out in full.
void appendText(std::string& out, const Dynamic& value, int depth) {
    checkLength(out.size());
    switch (value.kind()) {
        case Kind::Array:
        case Kind::List: {
            // The outermost value has depth 0, so containers at depths 0 to 32 are written and one
            // at depth 33 becomes "...". This also ends the recursion for an array that contains
            // itself.
            if (depth > MAX_TEXT_DEPTH) {
                out += "...";
                return;
            }
            out += '[';
            bool first = true;
            for (const Dynamic& item : value.array()) {
                if (!first) out += ',';
                first = false;
                appendText(out, item, depth + 1);
            }
            out += ']';
            break;
        }
        case Kind::Record:
        case Kind::StringMap: {
            if (depth > MAX_TEXT_DEPTH) {
                out += "...";
                return;
            }
            out += '{';
            bool first = true;
            for (const auto& [name, item] : value.stringMap()) {
                if (!first) out += ", ";
                first = false;
                out += name + ": ";
                appendText(out, item, depth + 1);
            }
            out += '}';
            break;
        }
        default:
            out += value.toString();
    }
    checkLength(out.size());
}

// The order of the tests decides the result: 1 + 2 gives the Int 3, 1 + 2.5 gives the Float 3.5,
// and "a" + 1 gives "a1". One string is enough, whatever the other side is; null + 1 throws.
Dynamic add(const Dynamic& left, const Dynamic& right) {
    if (bothInt(left, right)) return num::addWrap(left.asInt(), right.asInt());
    if (bothNumbers(left, right)) return left.asFloat() + right.asFloat();
    if (left.kind() != Kind::String && right.kind() != Kind::String) cannot(ScriptOp::Add, left, right);
    std::string joined = text(left);
    std::string tail = text(right);
    // Checked before joining, so an oversized result is not allocated. Each part has already
    // passed the limit alone, so the sum cannot overflow.
    checkLength(joined.size() + tail.size());
    return joined + tail;
}

/// Subtract, Multiply, Divide or Modulo.
Dynamic arithmetic(ScriptOp op, const Dynamic& left, const Dynamic& right) {
    if (bothInt(left, right)) {
        int a = left.asInt(), b = right.asInt();
        switch (op) {
            case ScriptOp::Subtract:
                return num::subWrap(a, b);
            case ScriptOp::Multiply:
                return num::mulWrap(a, b);
            case ScriptOp::Modulo:
                // An integer remainder by zero is undefined in C++, so it is refused here; the
                // Float path below gives NaN instead.
                if (b == 0) throw ScriptError("Mod by 0 Error.");
                return num::mod(a, b);
            // Divide leaves the Int branch on purpose and goes on as Float: 7 / 2 gives 3.5.
            default:
                break;
        }
    }
    if (!bothNumbers(left, right)) cannot(op, left, right);
    double a = left.asFloat(), b = right.asFloat();
    switch (op) {
        case ScriptOp::Subtract:
            return a - b;
        case ScriptOp::Multiply:
            return a * b;
        case ScriptOp::Divide:
            return a / b;
        default:
            // The result takes the sign of the left operand: -7.5 % 2.0 gives -1.5.
            return std::fmod(a, b);
    }
}

/// BitAnd, BitOr, BitXor or one of the shifts.
Dynamic bits(ScriptOp op, const Dynamic& left, const Dynamic& right) {
    if (!bothInt(left, right)) cannot(op, left, right);
    uint32_t a = static_cast<uint32_t>(left.asInt()), b = static_cast<uint32_t>(right.asInt());
    // Only the low five bits of the count are used, since shifting 32 bits by 32 or more is
    // undefined in C++. A count of 33 shifts by 1, and -1 shifts by 31.
    uint32_t shift = b & 31;
    switch (op) {
        case ScriptOp::BitAnd:
            return static_cast<int>(a & b);
        case ScriptOp::BitOr:
            return static_cast<int>(a | b);
        case ScriptOp::BitXor:
            return static_cast<int>(a ^ b);
        case ScriptOp::ShiftLeft:
            return static_cast<int>(a << shift);
        case ScriptOp::ShiftRightUnsigned:
            // Zeros fill in from the left because a is unsigned: -1 >>> 28 gives 15.
            return static_cast<int>(a >> shift);
        default:
            // Arithmetic shift: the sign bit fills in from the left.
            return static_cast<int>(left.asInt() >> shift);
    }
}

/// Less, LessEqual, Greater or GreaterEqual.
Dynamic compare(ScriptOp op, const Dynamic& left, const Dynamic& right) {
    int order;
    if (bothNumbers(left, right)) {
        double a = left.asFloat(), b = right.asFloat();
        // With NaN neither a < b nor a > b holds, so order would become 0 and "<=" and ">=" would
        // come out true. Returning here makes all four comparisons false.
        if (std::isnan(a) || std::isnan(b)) return false;
        order = a < b ? -1 : a > b ? 1 : 0;
    } else if (left.kind() == Kind::String && right.kind() == Kind::String) {
        // Strings are ordered byte by byte, not as numbers: "10" comes before "9". Only the sign
        // of the result has a meaning.
        order = left.asString().compare(right.asString());
    } else {
        cannot(op, left, right);
    }
    switch (op) {
        case ScriptOp::Less:
            return order < 0;
        case ScriptOp::LessEqual:
            return order <= 0;
        case ScriptOp::Greater:
            return order > 0;
        default:
            return order >= 0;
    }
}

}  // namespace

Dynamic unary(ScriptOp op, const Dynamic& operand) {
    switch (op) {
        case ScriptOp::Not:
            return !condition(operand);
        case ScriptOp::Negate:
            // Subtracting from 0 with wrapping keeps the lowest Int defined: -2147483648 negates
            // to itself.
            if (operand.kind() == Kind::Int) return num::subWrap(0, operand.asInt());
            if (operand.kind() == Kind::Float) return -operand.asFloat();
            break;
        case ScriptOp::BitNot:
            if (operand.kind() == Kind::Int) return ~operand.asInt();
            break;
        default:
            break;
    }
    throw ScriptError("Cannot apply " + std::string(scriptsymbols::text(op)) + " to " + kindText(operand));
}

Dynamic binary(ScriptOp op, const Dynamic& left, const Dynamic& right) {
    switch (op) {
        case ScriptOp::Add:
            return add(left, right);
        case ScriptOp::Subtract:
        case ScriptOp::Multiply:
        case ScriptOp::Divide:
        case ScriptOp::Modulo:
            return arithmetic(op, left, right);
        case ScriptOp::Equal:
            return equals(left, right);
        case ScriptOp::NotEqual:
            return !equals(left, right);
        case ScriptOp::Less:
        case ScriptOp::LessEqual:
        case ScriptOp::Greater:
        case ScriptOp::GreaterEqual:
            return compare(op, left, right);
        // Whatever is not listed above goes to bits(), whose own default is the arithmetic right
        // shift. A new operator therefore needs its own case here.
        default:
            return bits(op, left, right);
    }
}

bool equals(const Dynamic& left, const Dynamic& right) {
    // Comparing as Float makes 1 == 1.0 true, and NaN unequal even to itself.
    if (bothNumbers(left, right)) return left.asFloat() == right.asFloat();
    if (left.kind() == Kind::EnumValue && right.kind() == Kind::EnumValue) {
        // Values of constructors without arguments are equal by constructor; others by identity.
        Dynamic::EnumRef a = left.enumValue(), b = right.enumValue();
        return a.type == b.type && a.index == b.index && a.arguments == b.arguments;
    }
    return left.same(right);
}

// Nothing is converted to Bool: 0, null and "" throw instead of counting as false. unary() relies
// on this for Not.
bool condition(const Dynamic& value) {
    if (value.kind() != Kind::Bool) throw ScriptError("Bool expected, found " + kindText(value));
    return value.asBool();
}

std::string text(const Dynamic& value) {
    std::string out;
    appendText(out, value, 0);
    return out;
}

// Lists are reported as "Array", and the kinds without a case, such as records and maps, as
// "object".
std::string kindText(const Dynamic& value) {
    switch (value.kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "Bool";
        case Kind::Int:
            return "Int";
        case Kind::Float:
            return "Float";
        case Kind::String:
            return "String";
        case Kind::Array:
        case Kind::List:
            return "Array";
        case Kind::Function:
            return "function";
        case Kind::ClassValue:
            return "class " + value.classValue().name();
        case Kind::EnumValue:
        case Kind::EnumType:
            return "enum";
        default:
            return "object";
    }
}

}  // namespace lang::scriptops
