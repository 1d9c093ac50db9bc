#pragma once

#include <string>
#include <vector>

#include "lang/script/ScriptExpr.h"
#include "lang/script/ScriptLexer.h"

namespace lang {

/// Parses the console's command language: expressions with C-like operators, field and index access, calls,
/// assignment (which gives the assigned value), array literals, object literals `{a: 1}`, `var` declarations and
/// statements separated by ";". There are no loops and no function definitions, so every command ends; nesting
/// deeper than MAX_DEPTH and a text of more than ScriptLexer::MAX_TOKENS tokens are refused. Every bad input throws
/// ScriptError.
class ScriptParser {
public:
    /// Nesting that a command may reach: brackets, calls, field chains, prefix operators.
    static constexpr int MAX_DEPTH = 100;

    /// Object literals may name their fields with quoted strings, as JSON does: `{"a": 1}`.
    bool allowJSON = false;
    /// A declaration may name a type, which is kept as text and not checked: `var x:Int = 1`.
    bool allowTypes = false;

    /// The command as one expression; an empty text gives an empty sequence (its value is null). `origin` names
    /// the source in error texts; empty for none.
    ScriptExprPtr parseString(const std::string& text, const std::string& origin = "");

private:
    // statements
    ScriptExprPtr parseSequence();
    ScriptExprPtr parseStatement();
    ScriptExprPtr parseVar();
    std::string   parseType();
    // expressions, from the loosest binding to the tightest
    ScriptExprPtr              parseExpression();
    ScriptExprPtr              parseTernary();
    ScriptExprPtr              parseChain(int level);
    ScriptExprPtr              parseUnary();
    ScriptExprPtr              parsePostfix(ScriptExprPtr target);
    ScriptExprPtr              parsePrimary();
    ScriptExprPtr              parseBraces();
    ScriptExprPtr              parseObjectLiteral(int position);
    ScriptExprPtr              parseBlock(int position);
    std::vector<ScriptExprPtr> parseList(const char* close);

    // tokens
    const ScriptToken& peek(size_t ahead = 0) const;
    const ScriptToken& take();
    bool               isSymbol(const char* symbol, size_t ahead = 0) const;
    bool               isOperatorAt(int level) const;
    bool               accept(const char* symbol);
    void               expect(const char* symbol);
    std::string        expectIdentifier();
    [[noreturn]] void  unexpected() const;
    [[noreturn]] void  fail(const std::string& message, int position) const;

    /// Sets the node's depth from its children and refuses it beyond MAX_DEPTH.
    ScriptExprPtr               finish(std::shared_ptr<ScriptExpr> node) const;
    std::shared_ptr<ScriptExpr> node(ScriptExpr::Type type, int position) const;

    /// Counts nested parsing calls, so deep brackets fail before the native stack does.
    class Nesting {
    public:
        explicit Nesting(ScriptParser& parser);
        ~Nesting() { --parser_.nesting_; }

    private:
        ScriptParser& parser_;
    };

    std::vector<ScriptToken> tokens_;
    size_t                   at_ = 0;
    int                      nesting_ = 0;
    std::string              origin_;
};

}  // namespace lang
