#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/Dynamic.h"
#include "lang/script/ScriptSymbols.h"

namespace lang {

struct ScriptExpr;
using ScriptExprPtr = std::shared_ptr<const ScriptExpr>;

/// One node of a parsed script. Chains of one binary precedence level ("1 + 2 - 3") are one node with its
/// operands in order, so a long flat expression stays a shallow tree.
struct ScriptExpr {
    enum class Type {
        Constant,    ///< `value`
        Identifier,  ///< `name`
        Var,         ///< `var name:Type = children[0]`; no child without an initial value; `typeName` kept as text
        Field,       ///< children[0].name
        Index,       ///< children[0][children[1]]
        Call,        ///< children[0](children[1..])
        Unary,       ///< `op` (Negate, Not or BitNot) applied to children[0]; `name` its symbol
        Chain,       ///< children[0] ops[0] children[1] ops[1] children[2] ..., evaluated left to right
        Ternary,     ///< children[0] ? children[1] : children[2]
        Assign,      ///< children[0] = children[1], combined with the old value by `op` unless None; `name` its symbol
        ArrayLiteral,
        ObjectLiteral,  ///< fields `names` with values `children`, in order
        Block,          ///< children in order; its `var`s end with it
        Sequence,       ///< the statements of a whole command; its `var`s stay defined
    };

    Type                       type = Type::Constant;
    int                        position = 0;  ///< byte offset in the source
    int                        depth = 1;     ///< 1 + the deepest child's depth
    Dynamic                    value;
    std::string                name;
    std::string                typeName;
    std::vector<std::string>   names;
    ScriptOp                   op = ScriptOp::None;
    std::vector<ScriptOp>      ops;
    std::vector<ScriptExprPtr> children;
};

}  // namespace lang
