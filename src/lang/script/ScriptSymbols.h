#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lang {

/// What an operator computes. The parser fixes it in the parse tree, so evaluation never reads operator text.
enum class ScriptOp : uint8_t {
    None,
    // binary
    Or,
    And,
    BitOr,
    BitXor,
    BitAnd,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    ShiftLeft,
    ShiftRight,
    ShiftRightUnsigned,
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    // prefix
    Negate,
    Not,
    BitNot,
};

/// One symbol of the script language, as the lexer reads it and the parser places it. Punctuation has only its text.
struct ScriptSymbol {
    /// The `level` of a symbol that is no binary operator.
    static constexpr int NO_LEVEL = -1;

    std::string_view text;
    /// Between two operands: a binary operator at `level`, or for an assignment what combines the old value with the
    /// new one ("+=" adds; None for "=").
    ScriptOp op = ScriptOp::None;
    /// Binding of a binary operator, 0 the loosest; the operators of one level group from the left.
    int level = NO_LEVEL;
    /// Before an operand.
    ScriptOp prefix = ScriptOp::None;
    /// An assignment binds looser than every binary level and groups from the right.
    bool assigns = false;
};

namespace scriptsymbols {

constexpr ScriptSymbol binary(std::string_view text, ScriptOp op, int level, ScriptOp prefix = ScriptOp::None) {
    return {text, op, level, prefix, false};
}

constexpr ScriptSymbol prefix(std::string_view text, ScriptOp op) {
    return {text, ScriptOp::None, ScriptSymbol::NO_LEVEL, op, false};
}

constexpr ScriptSymbol assignment(std::string_view text, ScriptOp op) {
    return {text, op, ScriptSymbol::NO_LEVEL, ScriptOp::None, true};
}

constexpr ScriptSymbol punctuation(std::string_view text) {
    return {text};
}

}  // namespace scriptsymbols

/// Every symbol the script language knows; the lexer tries the longer ones first, so ">>>=" is not read as ">>" and
/// ">=".
inline constexpr std::array SCRIPT_SYMBOLS = {
    scriptsymbols::binary("||", ScriptOp::Or, 0),
    scriptsymbols::binary("&&", ScriptOp::And, 1),
    scriptsymbols::binary("|", ScriptOp::BitOr, 2),
    scriptsymbols::binary("^", ScriptOp::BitXor, 3),
    scriptsymbols::binary("&", ScriptOp::BitAnd, 4),
    scriptsymbols::binary("==", ScriptOp::Equal, 5),
    scriptsymbols::binary("!=", ScriptOp::NotEqual, 5),
    scriptsymbols::binary("<", ScriptOp::Less, 6),
    scriptsymbols::binary("<=", ScriptOp::LessEqual, 6),
    scriptsymbols::binary(">", ScriptOp::Greater, 6),
    scriptsymbols::binary(">=", ScriptOp::GreaterEqual, 6),
    scriptsymbols::binary("<<", ScriptOp::ShiftLeft, 7),
    scriptsymbols::binary(">>", ScriptOp::ShiftRight, 7),
    scriptsymbols::binary(">>>", ScriptOp::ShiftRightUnsigned, 7),
    scriptsymbols::binary("+", ScriptOp::Add, 8),
    scriptsymbols::binary("-", ScriptOp::Subtract, 8, ScriptOp::Negate),
    scriptsymbols::binary("*", ScriptOp::Multiply, 9),
    scriptsymbols::binary("/", ScriptOp::Divide, 9),
    scriptsymbols::binary("%", ScriptOp::Modulo, 9),
    scriptsymbols::prefix("!", ScriptOp::Not),
    scriptsymbols::prefix("~", ScriptOp::BitNot),
    scriptsymbols::assignment("=", ScriptOp::None),
    scriptsymbols::assignment("+=", ScriptOp::Add),
    scriptsymbols::assignment("-=", ScriptOp::Subtract),
    scriptsymbols::assignment("*=", ScriptOp::Multiply),
    scriptsymbols::assignment("/=", ScriptOp::Divide),
    scriptsymbols::assignment("%=", ScriptOp::Modulo),
    scriptsymbols::assignment("&=", ScriptOp::BitAnd),
    scriptsymbols::assignment("|=", ScriptOp::BitOr),
    scriptsymbols::assignment("^=", ScriptOp::BitXor),
    scriptsymbols::assignment("<<=", ScriptOp::ShiftLeft),
    scriptsymbols::assignment(">>=", ScriptOp::ShiftRight),
    scriptsymbols::assignment(">>>=", ScriptOp::ShiftRightUnsigned),
    scriptsymbols::punctuation("?"),
    scriptsymbols::punctuation(":"),
    scriptsymbols::punctuation("."),
    scriptsymbols::punctuation(","),
    scriptsymbols::punctuation(";"),
    scriptsymbols::punctuation("->"),
    scriptsymbols::punctuation("("),
    scriptsymbols::punctuation(")"),
    scriptsymbols::punctuation("["),
    scriptsymbols::punctuation("]"),
    scriptsymbols::punctuation("{"),
    scriptsymbols::punctuation("}"),
};

namespace scriptsymbols {

/// The number of binary levels: one more than the tightest.
inline constexpr int LEVELS = [] {
    int levels = 0;
    for (const ScriptSymbol& symbol : SCRIPT_SYMBOLS) levels = symbol.level + 1 > levels ? symbol.level + 1 : levels;
    return levels;
}();

/// The table's entry of that text; null for none.
constexpr const ScriptSymbol* find(std::string_view text) {
    for (const ScriptSymbol& symbol : SCRIPT_SYMBOLS) {
        if (symbol.text == text) return &symbol;
    }
    return nullptr;
}

/// The symbol of a binary or prefix operator, for error texts: "-" for both Subtract and Negate.
constexpr std::string_view text(ScriptOp op) {
    if (op == ScriptOp::None) return {};
    for (const ScriptSymbol& symbol : SCRIPT_SYMBOLS) {
        if ((symbol.op == op && !symbol.assigns) || symbol.prefix == op) return symbol.text;
    }
    return {};
}

static_assert(
    [] {
        for (int op = static_cast<int>(ScriptOp::Or); op <= static_cast<int>(ScriptOp::BitNot); ++op) {
            if (text(static_cast<ScriptOp>(op)).empty()) return false;
        }
        return true;
    }(),
    "every operator has a symbol");

}  // namespace scriptsymbols
}  // namespace lang
