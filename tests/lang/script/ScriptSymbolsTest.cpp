/*
 * Walks the table SCRIPT_SYMBOLS itself instead of a list of its own, so a symbol added there is
 * tested without a change here. The lexer must give back each symbol whole, and the parser must
 * place it in the tree as its entry says: by level for binary operators, by `prefix` and `assigns`
 * for the others. One entry may take part in several of these tests.
 */
#include "lang/script/ScriptSymbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/script/ScriptLexer.h"
#include "lang/script/ScriptParser.h"

namespace lang {
namespace {

TEST(ScriptSymbols, EverySymbolLexesAsItself) {
    for (const ScriptSymbol& symbol : SCRIPT_SYMBOLS) {
        std::string              text(symbol.text);
        std::vector<ScriptToken> alone = ScriptLexer::tokenize(text);
        // The lexer adds one token after the written ones, hence two here and four below.
        ASSERT_EQ(alone.size(), 2u) << text;
        // Compares addresses: a token points at the table's entry, so the loop has to take the
        // symbols by reference.
        EXPECT_EQ(alone[0].symbol, &symbol) << text;
        EXPECT_EQ(alone[0].text, text);
        // Without spaces, a long symbol that was cut into shorter ones would give more than four
        // tokens.
        std::vector<ScriptToken> between = ScriptLexer::tokenize("a" + text + "b");
        ASSERT_EQ(between.size(), 4u) << text;
        EXPECT_EQ(between[1].symbol, &symbol) << text;
    }
}

/// The operators of a chain node, or none for any other node.
std::vector<ScriptOp> chainOps(const ScriptExprPtr& expr) {
    return expr->type == ScriptExpr::Type::Chain ? expr->ops : std::vector<ScriptOp>();
}

TEST(ScriptSymbols, EveryBinaryOperatorBindsAtItsLevel) {
    ScriptParser parser;
    for (const ScriptSymbol& first : SCRIPT_SYMBOLS) {
        for (const ScriptSymbol& second : SCRIPT_SYMBOLS) {
            // Entries without a level are not binary operators, so `a ? b` and the like are left
            // out of the pairs.
            if (first.level == ScriptSymbol::NO_LEVEL || second.level == ScriptSymbol::NO_LEVEL) continue;
            std::string   text = "a " + std::string(first.text) + " b " + std::string(second.text) + " c";
            ScriptExprPtr tree = parser.parseString(text);
            ASSERT_EQ(tree->type, ScriptExpr::Type::Chain) << text;
            if (first.level == second.level) {
                EXPECT_EQ(tree->ops, (std::vector<ScriptOp>{first.op, second.op})) << text;
            } else if (first.level > second.level) {
                // The higher level binds tighter: in `a * b + c` the root holds `+` and its first
                // child the `*`. With the operators swapped, the tighter pair is the second child.
                EXPECT_EQ(tree->ops, std::vector<ScriptOp>{second.op}) << text;
                EXPECT_EQ(chainOps(tree->children[0]), std::vector<ScriptOp>{first.op}) << text;
            } else {
                EXPECT_EQ(tree->ops, std::vector<ScriptOp>{first.op}) << text;
                EXPECT_EQ(chainOps(tree->children[1]), std::vector<ScriptOp>{second.op}) << text;
            }
        }
    }
}

TEST(ScriptSymbols, PrefixAndAssignmentSymbolsMakeTheirNodes) {
    ScriptParser parser;
    for (const ScriptSymbol& symbol : SCRIPT_SYMBOLS) {
        std::string text(symbol.text);
        // Kept apart from `op` since a symbol such as `-` is both a prefix and a binary operator.
        if (symbol.prefix != ScriptOp::None) {
            ScriptExprPtr tree = parser.parseString(text + "a");
            EXPECT_EQ(tree->type, ScriptExpr::Type::Unary) << text;
            EXPECT_EQ(tree->op, symbol.prefix) << text;
        }
        if (symbol.assigns) {
            // Looser than every binary level, and grouped from the right.
            ScriptExprPtr tree = parser.parseString("a " + text + " b " + text + " c || d");
            // With `+=` the tree is a += (b += (c || d)); had it bound tighter than `||`, the root
            // would be a chain.
            ASSERT_EQ(tree->type, ScriptExpr::Type::Assign) << text;
            EXPECT_EQ(tree->op, symbol.op) << text;
            ASSERT_EQ(tree->children[1]->type, ScriptExpr::Type::Assign) << text;
            EXPECT_EQ(tree->children[1]->children[1]->type, ScriptExpr::Type::Chain) << text;
        }
    }
}

}  // namespace
}  // namespace lang
