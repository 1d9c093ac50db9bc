/*
 * Turns the text of a command into a list of tokens that ends with an End token. `tokenize` calls
 * `next` until the text runs out; `next` skips blanks and comments, then chooses a reader by the
 * first character. The readers share the position `at_`, each leaving it just past what it took.
 * Bad text goes to `fail`, which throws ScriptError with a byte offset, so no partial list is
 * returned.
 */
#include "lang/script/ScriptLexer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "lang/Num.h"
#include "lang/Strings.h"
#include "lang/script/ScriptError.h"

namespace lang {
namespace {

bool isIdentifierStart(char c) {
    // The cast matters: with a signed char, bytes above 127 would be negative, which the <cctype>
    // functions do not accept.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

/// What a half of a surrogate pair without its other half reads as.
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// High halves come first in a pair and carry the upper ten bits of the code point; low halves
// carry the lower ten.
bool isHighSurrogate(uint32_t code) {
    return code >= 0xD800 && code <= 0xDBFF;
}

bool isLowSurrogate(uint32_t code) {
    return code >= 0xDC00 && code <= 0xDFFF;
}

// Gives -1 for anything but a hexadecimal digit, so callers use it as the test as well as the
// value; 'b' and 'B' both give 11.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The symbols by their first character, longest first, so ">>>=" is not read as ">>" and ">=".
using SymbolsByFirst = std::array<std::vector<const ScriptSymbol*>, 128>;

// Built once, on first use. The lists point into SCRIPT_SYMBOLS rather than copying it.
const SymbolsByFirst& symbolsByFirst() {
    static const SymbolsByFirst byFirst = [] {
        SymbolsByFirst sorted;
        for (const ScriptSymbol& symbol : SCRIPT_SYMBOLS) {
            // A symbol must be non-empty and begin with an ASCII character, or this would index
            // outside the 128 lists.
            sorted[static_cast<unsigned char>(symbol.text[0])].push_back(&symbol);
        }
        for (auto& symbols : sorted) {
            std::stable_sort(symbols.begin(), symbols.end(), [](const ScriptSymbol* a, const ScriptSymbol* b) {
                return a->text.size() > b->text.size();
            });
        }
        return sorted;
    }();
    return byFirst;
}

}  // namespace

std::vector<ScriptToken> ScriptLexer::tokenize(const std::string& text) {
    ScriptLexer              lexer(text);
    std::vector<ScriptToken> tokens;
    do {
        ScriptToken token = lexer.next();
        // The End token is exempt from the limit, so a command of exactly MAX_TOKENS tokens still
        // passes.
        if (token.kind != ScriptToken::Kind::End && tokens.size() == MAX_TOKENS) {
            lexer.fail("Command too long", token.position);
        }
        tokens.push_back(std::move(token));
    } while (tokens.back().kind != ScriptToken::Kind::End);
    return tokens;
}

// Loops because blanks and comments can follow one another in any order.
void ScriptLexer::skipBlanks() {
    while (at_ < text_.size()) {
        char c = text_[at_];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at_;
        } else if (text_.compare(at_, 2, "//") == 0) {
            while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        } else if (text_.compare(at_, 2, "/*") == 0) {
            size_t end = text_.find("*/", at_ + 2);
            if (end == std::string::npos) fail("Unterminated comment", at_);
            at_ = end + 2;
        } else {
            return;
        }
    }
}

ScriptToken ScriptLexer::next() {
    skipBlanks();
    if (at_ >= text_.size()) return {ScriptToken::Kind::End, "", Dynamic(), static_cast<int>(at_)};
    char c = text_[at_];
    if (isIdentifierStart(c)) {
        size_t start = at_;
        while (at_ < text_.size() && isIdentifierPart(text_[at_])) ++at_;
        // Words are not sorted further here, so keywords come out as identifiers too.
        return {ScriptToken::Kind::Identifier, text_.substr(start, at_ - start), Dynamic(), static_cast<int>(start)};
    }
    // Tested before symbols, so ".5" is a number while a dot before anything else is left to
    // `readSymbol`.
    if (isDigit(c) || (c == '.' && at_ + 1 < text_.size() && isDigit(text_[at_ + 1]))) return readNumber();
    if (c == '"' || c == '\'') return readString(c);
    return readSymbol();
}

ScriptToken ScriptLexer::readNumber() {
    size_t start = at_;
    if (text_.compare(at_, 2, "0x") == 0 || text_.compare(at_, 2, "0X") == 0) {
        at_ += 2;
        uint32_t value = 0;
        size_t   digits = 0;
        for (; at_ < text_.size() && hexValue(text_[at_]) >= 0; ++at_, ++digits) {
            // Each digit shifts the earlier ones up four bits: "0x1F" goes from 1 to 1 * 16 + 15 =
            // 31.
            value = value << 4 | static_cast<uint32_t>(hexValue(text_[at_]));
        }
        // Eight digits fill 32 bits, so a ninth would push out the first. The pattern is kept as a
        // signed Int, which makes 0xFFFFFFFF read as -1.
        if (digits == 0 || digits > 8) fail("Invalid hexadecimal number", start);
        return {ScriptToken::Kind::Number, "", Dynamic(static_cast<int>(value)), static_cast<int>(start)};
    }
    // Text such as ".5" has no digits before the dot and goes straight on to the fraction.
    bool isFloat = false;
    while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
    // A dot is a fraction only before a digit, so "1.x" stays a field access.
    if (at_ + 1 < text_.size() && text_[at_] == '.' && isDigit(text_[at_ + 1])) {
        isFloat = true;
        for (++at_; at_ < text_.size() && isDigit(text_[at_]);) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
        size_t exponent = at_ + 1;
        if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
        // An `e` right after a number must lead to digits, so "2e" and "2ex" fail instead of
        // splitting into a number and a name.
        if (exponent >= text_.size() || !isDigit(text_[exponent])) fail("Invalid number exponent", start);
        // An exponent makes a Float even of a whole value: "1e3" is 1000.0.
        isFloat = true;
        for (at_ = exponent; at_ < text_.size() && isDigit(text_[at_]);) ++at_;
    }
    std::string digits = text_.substr(start, at_ - start);
    // A double holds 32-bit integers exactly, so the limit below is sharp: 2147483647 stays an Int
    // and 2147483648 becomes a Float.
    double      value = num::parseFloat(digits);
    // Whole numbers beyond the 32-bit range read as floats rather than wrapping.
    Dynamic number = !isFloat && value <= 2147483647.0 ? Dynamic(static_cast<int>(value)) : Dynamic(value);
    return {ScriptToken::Kind::Number, digits, number, static_cast<int>(start)};
}

// Only the quote that opened the string closes it, so the other kind needs no escape inside. Line
// breaks are kept as they are.
ScriptToken ScriptLexer::readString(char quote) {
    size_t      start = at_++;
    std::string out;
    while (true) {
        if (at_ >= text_.size()) fail("Unterminated string", start);
        char c = text_[at_++];
        if (c == quote) break;
        if (c == '\\') {
            readEscape(out);
        } else {
            out += c;
        }
    }
    return {ScriptToken::Kind::String, out, Dynamic(), static_cast<int>(start)};
}

void ScriptLexer::readEscape(std::string& out) {
    // `at_` is already past the backslash; errors point back to it.
    size_t escape = at_ - 1;
    if (at_ >= text_.size()) fail("Unterminated string", escape);
    char c = text_[at_++];
    switch (c) {
        case 'n':
            out += '\n';
            return;
        case 't':
            out += '\t';
            return;
        case 'r':
            out += '\r';
            return;
        case '\\':
        case '"':
        case '\'':
        case '/':
            out += c;
            return;
        case 'x':
            // The two digits name a code point, not a raw byte, so "\xE9" adds the character
            // U+00E9.
            out += strings::fromCodePoints(std::u32string(1, static_cast<char32_t>(readHex(2, escape))));
            return;
        case 'u': {
            uint32_t code = readHex(4, escape);
            uint32_t low = 0;
            if (isHighSurrogate(code) && takeLowSurrogate(low)) {
                // Joins the two halves: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
                code = REPLACEMENT_CHARACTER;
            }
            out += strings::fromCodePoints(std::u32string(1, static_cast<char32_t>(code)));
            return;
        }
        default:
            fail("Invalid escape sequence", escape);
    }
}

// Takes exactly `digits` digits; fewer is an error reported at `escape`, and a further one is left
// as ordinary text.
uint32_t ScriptLexer::readHex(size_t digits, size_t escape) {
    uint32_t code = 0;
    for (size_t i = 0; i < digits; ++i, ++at_) {
        if (at_ >= text_.size() || hexValue(text_[at_]) < 0) fail("Invalid escape sequence", escape);
        code = code << 4 | static_cast<uint32_t>(hexValue(text_[at_]));
    }
    return code;
}

bool ScriptLexer::takeLowSurrogate(uint32_t& low) {
    if (text_.compare(at_, 2, "\\u") != 0) return false;
    size_t after = at_;
    at_ += 2;
    // A malformed second escape fails here at once, reported at its own backslash.
    low = readHex(4, after);
    if (isLowSurrogate(low)) return true;
    // Any other escape is read on its own.
    at_ = after;
    return false;
}

ScriptToken ScriptLexer::readSymbol() {
    size_t        start = at_;
    unsigned char first = static_cast<unsigned char>(text_[at_]);
    // Bytes from 128 up have no list and fall through to the error.
    if (first < symbolsByFirst().size()) {
        for (const ScriptSymbol* symbol : symbolsByFirst()[first]) {
            if (text_.compare(at_, symbol->text.size(), symbol->text) != 0) continue;
            at_ += symbol->text.size();
            // The token also carries the table entry it matched, by pointer.
            return {ScriptToken::Kind::Symbol, std::string(symbol->text), Dynamic(), static_cast<int>(start), symbol};
        }
    }
    fail("Invalid character", start);
}

// Positions are byte offsets from 0, giving messages such as "Invalid character at 7".
void ScriptLexer::fail(const std::string& message, size_t at) const {
    throw ScriptError(message + " at " + num::formatInt(static_cast<int>(at)));
}

}  // namespace lang
