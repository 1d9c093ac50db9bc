/*
 * Turns a command into a tree of expression nodes by recursive descent over a token list that is
 * cut in full beforehand. Each parsing method calls the one that binds tighter, from
 * parseExpression() down to parsePrimary(), and brackets lead back up to parseExpression(). They
 * all move one shared cursor, at_, through peek(), take() and accept(). A node is made by node(),
 * filled with its children and then passed to finish(), which needs them complete to work out the
 * depth. Two checks use MAX_DEPTH: Nesting counts the calls in progress, while finish() measures
 * the tree, which parsePostfix() can deepen in a loop without recursion.
 */
#include "lang/script/ScriptParser.h"

#include <algorithm>

#include "lang/Num.h"
#include "lang/script/ScriptError.h"

namespace lang {
namespace {

using Type = ScriptExpr::Type;
using Kind = ScriptToken::Kind;

// The lexer delivers these words as plain identifiers. expectIdentifier() refuses them as
// variable, field and type names, but object literal keys do not pass through it, so {null: 1} is
// accepted.
bool isKeyword(const std::string& name) {
    return name == "var" || name == "true" || name == "false" || name == "null";
}

}  // namespace

ScriptParser::Nesting::Nesting(ScriptParser& parser) : parser_(parser) {
    if (++parser_.nesting_ > MAX_DEPTH) {
        // The destructor does not run when a constructor throws, so the count is taken back by
        // hand.
        --parser_.nesting_;
        parser_.fail("Expression nested too deeply", parser_.peek().position);
    }
}

ScriptExprPtr ScriptParser::parseString(const std::string& text, const std::string& origin) {
    origin_ = origin;
    tokens_ = ScriptLexer::tokenize(text);
    // Resetting the cursor and the nesting count lets one parser be used for several commands,
    // also after one that failed.
    at_ = 0;
    nesting_ = 0;
    return parseSequence();
}

ScriptExprPtr ScriptParser::parseSequence() {
    auto sequence = node(Type::Sequence, 0);
    while (peek().kind != Kind::End) {
        if (accept(";")) continue;
        sequence->children.push_back(parseStatement());
        // Two statements need a ";" between them, so "1 2" is refused, while "1;;2;" gives two
        // statements because empty ones are skipped above.
        if (peek().kind != Kind::End) expect(";");
    }
    // A single statement is returned without a wrapper; an empty text keeps the Sequence node with
    // no children.
    if (sequence->children.size() == 1) return sequence->children.front();
    return finish(std::move(sequence));
}

ScriptExprPtr ScriptParser::parseStatement() {
    if (peek().kind == Kind::Identifier && peek().text == "var") return parseVar();
    return parseExpression();
}

ScriptExprPtr ScriptParser::parseVar() {
    // Takes the word "var", which parseStatement() has only looked at.
    auto declaration = node(Type::Var, take().position);
    declaration->name = expectIdentifier();
    if (isSymbol(":")) {
        if (!allowTypes) unexpected();
        take();
        declaration->typeName = parseType();
    }
    // Without an initial value the node has no children.
    if (accept("=")) declaration->children.push_back(parseExpression());
    return finish(std::move(declaration));
}

// Builds the type's text without white space, calling itself for type parameters and for the part
// after "->". Nesting bounds that recursion.
std::string ScriptParser::parseType() {
    Nesting     nesting(*this);
    std::string type = expectIdentifier();
    while (accept(".")) type += "." + expectIdentifier();
    if (accept("<")) {
        type += "<" + parseType();
        while (accept(",")) type += "," + parseType();
        // The lexer reads the ">>" closing two parameter lists as one symbol; take its first ">" alone.
        ScriptToken& close = tokens_[at_];
        // The kind is tested first because front() must not be called on the empty text of an End
        // token.
        if (close.kind != Kind::Symbol || close.text.front() != '>') unexpected();
        if (close.text.size() == 1) {
            take();
        } else {
            // The token is shortened in place and the cursor stays. In Array<Array<Int>> the inner
            // call cuts ">>" to ">" and returns, and the outer call then takes that ">" as its
            // own. A ">=" cut this way leaves the "=" that parseVar() accepts next.
            close.text.erase(0, 1);
            // The symbol entry has to match the shortened text, because the operator tests read
            // the entry and not the text.
            close.symbol = scriptsymbols::find(close.text);
            ++close.position;
        }
        type += ">";
    }
    if (accept("->")) type += "->" + parseType();
    return type;
}

// The left side is parsed before it is known whether an assignment follows, so no backtracking is
// needed. The right side calls this method again, which makes a = b = 1 mean a = (b = 1).
ScriptExprPtr ScriptParser::parseExpression() {
    Nesting             nesting(*this);
    ScriptExprPtr       target = parseTernary();
    const ScriptSymbol* symbol = peek().symbol;
    if (!symbol || !symbol->assigns) return target;
    // "a + 1 = 2" is refused because its left side is a Chain. Round brackets leave no node, so
    // "(a) = 1" is accepted.
    if (target->type != Type::Identifier && target->type != Type::Field && target->type != Type::Index) {
        fail("Invalid assignment target", peek().position);
    }
    auto assign = node(Type::Assign, take().position);
    assign->op = symbol->op;
    assign->name = symbol->text;
    assign->children = {target, parseExpression()};
    return finish(std::move(assign));
}

// Both branches are full expressions: a ? b : c ? d : e groups as a ? b : (c ? d : e), and an
// assignment after the ":" belongs to the last branch.
ScriptExprPtr ScriptParser::parseTernary() {
    ScriptExprPtr condition = parseChain(0);
    if (!isSymbol("?")) return condition;
    auto ternary = node(Type::Ternary, take().position);
    ternary->children.push_back(condition);
    ternary->children.push_back(parseExpression());
    expect(":");
    ternary->children.push_back(parseExpression());
    return finish(std::move(ternary));
}

// Level 0 binds loosest, and past the last level the operands are unary expressions. A run of
// operators of one level becomes one flat node, with ops[i] standing between children[i] and
// children[i + 1]: 1 - 2 + 3 gives three children and two ops. A long sum thus adds no depth, and
// the recursion over levels is bounded by LEVELS.
ScriptExprPtr ScriptParser::parseChain(int level) {
    if (level == scriptsymbols::LEVELS) return parseUnary();
    ScriptExprPtr first = parseChain(level + 1);
    if (!isOperatorAt(level)) return first;
    auto chain = node(Type::Chain, first->position);
    chain->children.push_back(first);
    while (isOperatorAt(level)) {
        chain->ops.push_back(take().symbol->op);
        chain->children.push_back(parseChain(level + 1));
    }
    return finish(std::move(chain));
}

// Prefix operators bind tighter than binary ones but looser than postfix ones: -a.b is -(a.b), and
// -a + b is (-a) + b.
ScriptExprPtr ScriptParser::parseUnary() {
    Nesting             nesting(*this);
    const ScriptSymbol* symbol = peek().symbol;
    if (symbol && symbol->prefix != ScriptOp::None) {
        auto unary = node(Type::Unary, take().position);
        unary->op = symbol->prefix;
        unary->name = symbol->text;
        unary->children.push_back(parseUnary());
        return finish(std::move(unary));
    }
    return parsePostfix(parsePrimary());
}

// Each round wraps what was read so far as the first child of a new node, so a.b(1)[0] becomes an
// Index of a Call of a Field. Call arguments follow the called expression in children.
ScriptExprPtr ScriptParser::parsePostfix(ScriptExprPtr target) {
    while (true) {
        if (isSymbol(".")) {
            auto field = node(Type::Field, take().position);
            field->children.push_back(target);
            field->name = expectIdentifier();
            target = finish(std::move(field));
        } else if (isSymbol("(")) {
            auto call = node(Type::Call, take().position);
            call->children.push_back(target);
            for (auto& argument : parseList(")")) call->children.push_back(std::move(argument));
            target = finish(std::move(call));
        } else if (isSymbol("[")) {
            auto index = node(Type::Index, take().position);
            index->children = {target, parseExpression()};
            expect("]");
            target = finish(std::move(index));
        } else {
            return target;
        }
    }
}

ScriptExprPtr ScriptParser::parsePrimary() {
    const ScriptToken& token = peek();
    switch (token.kind) {
        case Kind::Number:
        case Kind::String: {
            auto constant = node(Type::Constant, token.position);
            constant->value = token.kind == Kind::Number ? token.number : Dynamic(token.text);
            take();
            return finish(std::move(constant));
        }
        case Kind::Identifier: {
            // parseStatement() handles "var" at the start of a statement, so here it stands inside
            // an expression, as in "1 + var".
            if (token.text == "var") unexpected();
            auto name = node(Type::Identifier, token.position);
            if (token.text == "true" || token.text == "false" || token.text == "null") {
                name->type = Type::Constant;
                name->value = token.text == "null" ? Dynamic() : Dynamic(token.text == "true");
            } else {
                name->name = token.text;
            }
            take();
            return finish(std::move(name));
        }
        case Kind::Symbol:
            break;
        case Kind::End:
            unexpected();
    }
    if (accept("(")) {
        ScriptExprPtr inner = parseExpression();
        expect(")");
        return inner;
    }
    if (isSymbol("[")) {
        auto array = node(Type::ArrayLiteral, take().position);
        array->children = parseList("]");
        return finish(std::move(array));
    }
    if (isSymbol("{")) return parseBraces();
    unexpected();
}

ScriptExprPtr ScriptParser::parseBraces() {
    Nesting nesting(*this);
    int     position = take().position;
    bool    namedField = peek().kind == Kind::Identifier || peek().kind == Kind::String;
    // With the "{" taken, the next two tokens decide: {} and {a: 1} are object literals, while {a}
    // and {a; b} are blocks. A first name followed by anything but ":" makes a block, as in {a ? b
    // : c}.
    if (isSymbol("}") || (namedField && isSymbol(":", 1))) return parseObjectLiteral(position);
    return parseBlock(position);
}

ScriptExprPtr ScriptParser::parseObjectLiteral(int position) {
    auto object = node(Type::ObjectLiteral, position);
    if (accept("}")) return finish(std::move(object));
    while (true) {
        const ScriptToken& key = peek();
        if (key.kind == Kind::String && !allowJSON) fail("Quoted field names are not allowed", key.position);
        // This also refuses a trailing comma, as in {a: 1,}.
        if (key.kind != Kind::Identifier && key.kind != Kind::String) unexpected();
        // names[i] belongs to children[i]. A repeated name is kept twice, as nothing here looks
        // for duplicates.
        object->names.push_back(take().text);
        expect(":");
        object->children.push_back(parseExpression());
        if (accept("}")) return finish(std::move(object));
        expect(",");
    }
}

// The last statement may omit its ";". A block keeps its node even around a single statement,
// unlike parseSequence().
ScriptExprPtr ScriptParser::parseBlock(int position) {
    auto block = node(Type::Block, position);
    while (!accept("}")) {
        if (accept(";")) continue;
        block->children.push_back(parseStatement());
        if (!accept(";")) {
            expect("}");
            break;
        }
    }
    return finish(std::move(block));
}

// The caller has already taken the opening bracket. A comma must be followed by another item, so
// "[1,]" is refused.
std::vector<ScriptExprPtr> ScriptParser::parseList(const char* close) {
    std::vector<ScriptExprPtr> items;
    if (accept(close)) return items;
    while (true) {
        items.push_back(parseExpression());
        if (accept(close)) return items;
        expect(",");
    }
}

const ScriptToken& ScriptParser::peek(size_t ahead) const {
    // Looking past the end gives the last token, End. This needs a list that is not empty, which
    // the End token from the lexer guarantees.
    return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
}

const ScriptToken& ScriptParser::take() {
    const ScriptToken& token = tokens_[at_];
    // The cursor stays on the End token, so taking it again is harmless.
    if (at_ + 1 < tokens_.size()) ++at_;
    return token;
}

bool ScriptParser::isSymbol(const char* symbol, size_t ahead) const {
    const ScriptToken& token = peek(ahead);
    // The first character settles most comparisons, which run for every operand at every operator level.
    return token.kind == Kind::Symbol && token.text[0] == symbol[0] && token.text == symbol;
}

bool ScriptParser::isOperatorAt(int level) const {
    const ScriptSymbol* symbol = peek().symbol;
    return symbol && symbol->level == level;
}

bool ScriptParser::accept(const char* symbol) {
    if (!isSymbol(symbol)) return false;
    take();
    return true;
}

void ScriptParser::expect(const char* symbol) {
    if (!accept(symbol)) unexpected();
}

std::string ScriptParser::expectIdentifier() {
    if (peek().kind != Kind::Identifier || isKeyword(peek().text)) unexpected();
    return take().text;
}

void ScriptParser::unexpected() const {
    const ScriptToken& token = peek();
    switch (token.kind) {
        case Kind::End:
            fail("Unexpected end of command", token.position);
        case Kind::String:
            fail("Unexpected string", token.position);
        case Kind::Number:
            fail("Unexpected number", token.position);
        default:
            fail("Unexpected '" + token.text + "'", token.position);
    }
}

// The position is a byte offset in the command; an origin "setup" gives "setup: Unexpected ')' at
// 4".
void ScriptParser::fail(const std::string& message, int position) const {
    std::string where = origin_.empty() ? "" : origin_ + ": ";
    throw ScriptError(where + message + " at " + num::formatInt(position));
}

std::shared_ptr<ScriptExpr> ScriptParser::node(ScriptExpr::Type type, int position) const {
    auto made = std::make_shared<ScriptExpr>();
    made->type = type;
    made->position = position;
    return made;
}

ScriptExprPtr ScriptParser::finish(std::shared_ptr<ScriptExpr> made) const {
    // Children were finished earlier, so looking one level down is enough: children of depth 3 and
    // 5 give at least 6.
    for (const auto& child : made->children) made->depth = std::max(made->depth, child->depth + 1);
    if (made->depth > MAX_DEPTH) fail("Expression nested too deeply", made->position);
    return made;
}

}  // namespace lang
