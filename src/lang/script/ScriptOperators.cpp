#include "lang/script/ScriptOperators.h"

#include <cmath>
#include <cstdint>

#include "lang/Class.h"
#include "lang/Num.h"
#include "lang/script/ScriptError.h"

namespace arc::scriptops {
namespace {

using Kind = Dynamic::Kind;

/// Containers nested deeper than this are written as "...".
constexpr int MAX_TEXT_DEPTH = 32;

[[noreturn]] void cannot(const std::string& op, const Dynamic& left, const Dynamic& right) {
    throw ScriptError("Cannot apply " + op + " to " + kindText(left) + " and " + kindText(right));
}

bool bothInt(const Dynamic& left, const Dynamic& right) {
    return left.kind() == Kind::Int && right.kind() == Kind::Int;
}

bool bothNumbers(const Dynamic& left, const Dynamic& right) {
    return left.isNumber() && right.isNumber();
}

void checkLength(size_t length) {
    if (length > MAX_STRING_LENGTH) throw ScriptError("String too long");
}

void appendText(std::string& out, const Dynamic& value, int depth) {
    checkLength(out.size());
    switch (value.kind()) {
        case Kind::Array:
        case Kind::List: {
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

Dynamic arithmetic(const std::string& op, const Dynamic& left, const Dynamic& right) {
    if (bothInt(left, right)) {
        int a = left.asInt(), b = right.asInt();
        if (op == "-") return num::subWrap(a, b);
        if (op == "*") return num::mulWrap(a, b);
        if (op == "%") {
            if (b == 0) throw ScriptError("Mod by 0 Error.");
            return num::mod(a, b);
        }
    }
    if (!bothNumbers(left, right)) cannot(op, left, right);
    double a = left.asFloat(), b = right.asFloat();
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (op == "/") return a / b;
    return std::fmod(a, b);
}

Dynamic bits(const std::string& op, const Dynamic& left, const Dynamic& right) {
    if (!bothInt(left, right)) cannot(op, left, right);
    uint32_t a = static_cast<uint32_t>(left.asInt()), b = static_cast<uint32_t>(right.asInt());
    uint32_t shift = b & 31;
    if (op == "&") return static_cast<int>(a & b);
    if (op == "|") return static_cast<int>(a | b);
    if (op == "^") return static_cast<int>(a ^ b);
    if (op == "<<") return static_cast<int>(a << shift);
    if (op == ">>>") return static_cast<int>(a >> shift);
    // Arithmetic shift: the sign bit fills in from the left.
    return static_cast<int>(left.asInt() >> shift);
}

Dynamic compare(const std::string& op, const Dynamic& left, const Dynamic& right) {
    int order;
    if (bothNumbers(left, right)) {
        double a = left.asFloat(), b = right.asFloat();
        if (std::isnan(a) || std::isnan(b)) return false;
        order = a < b ? -1 : a > b ? 1 : 0;
    } else if (left.kind() == Kind::String && right.kind() == Kind::String) {
        order = left.asString().compare(right.asString());
    } else {
        cannot(op, left, right);
    }
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    return order >= 0;
}

}  // namespace

Dynamic unary(const std::string& op, const Dynamic& operand) {
    if (op == "!") return !condition(operand);
    if (op == "-" && operand.kind() == Kind::Int) return num::subWrap(0, operand.asInt());
    if (op == "-" && operand.kind() == Kind::Float) return -operand.asFloat();
    if (op == "~" && operand.kind() == Kind::Int) return ~operand.asInt();
    throw ScriptError("Cannot apply " + op + " to " + kindText(operand));
}

Dynamic binary(const std::string& op, const Dynamic& left, const Dynamic& right) {
    if (op == "+") {
        if (bothInt(left, right)) return num::addWrap(left.asInt(), right.asInt());
        if (bothNumbers(left, right)) return left.asFloat() + right.asFloat();
        if (left.kind() != Kind::String && right.kind() != Kind::String) cannot(op, left, right);
        std::string joined = text(left);
        std::string tail = text(right);
        checkLength(joined.size() + tail.size());
        return joined + tail;
    }
    if (op == "-" || op == "*" || op == "/" || op == "%") return arithmetic(op, left, right);
    if (op == "==") return equals(left, right);
    if (op == "!=") return !equals(left, right);
    if (op == "<" || op == "<=" || op == ">" || op == ">=") return compare(op, left, right);
    return bits(op, left, right);
}

bool equals(const Dynamic& left, const Dynamic& right) {
    if (bothNumbers(left, right)) return left.asFloat() == right.asFloat();
    if (left.kind() == Kind::EnumValue && right.kind() == Kind::EnumValue) {
        // Values of constructors without arguments are equal by constructor; others by identity.
        Dynamic::EnumRef a = left.enumValue(), b = right.enumValue();
        return a.type == b.type && a.index == b.index && a.arguments == b.arguments;
    }
    return left.same(right);
}

bool condition(const Dynamic& value) {
    if (value.kind() != Kind::Bool) throw ScriptError("Bool expected, found " + kindText(value));
    return value.asBool();
}

std::string text(const Dynamic& value) {
    std::string out;
    appendText(out, value, 0);
    return out;
}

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

}  // namespace arc::scriptops
