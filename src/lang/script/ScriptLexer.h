#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lang/Dynamic.h"
#include "lang/script/ScriptSymbols.h"

namespace lang {

/// One token of script text.
struct ScriptToken {
    enum class Kind { End, Identifier, Number, String, Symbol };
    Kind        kind = Kind::End;
    std::string text;      ///< the identifier, the symbol or the string's decoded text
    Dynamic     number;    ///< Int or Float, for numbers
    int         position;  ///< byte offset in the source
    /// The symbol's entry in SCRIPT_SYMBOLS; null for other kinds.
    const ScriptSymbol* symbol = nullptr;
};

/// Cuts script text into tokens: identifiers, numbers (decimal, 0x hexadecimal, fractions and exponents), quoted
/// strings with escapes, symbols; white space and comments are skipped. Throws ScriptError on a character it does
/// not know, an unterminated string or comment, a bad escape or a text of more than MAX_TOKENS tokens.
class ScriptLexer {
public:
    /// Tokens that one command may have, so that what the parser builds from it stays bounded.
    static constexpr size_t MAX_TOKENS = 50000;

    /// The tokens of the text, ending with one End token.
    static std::vector<ScriptToken> tokenize(const std::string& text);

private:
    explicit ScriptLexer(const std::string& text) : text_(text) {}

    void              skipBlanks();
    ScriptToken       next();
    ScriptToken       readNumber();
    ScriptToken       readString(char quote);
    ScriptToken       readSymbol();
    void              readEscape(std::string& out);
    uint32_t          readHex(size_t digits, size_t escape);
    bool              takeLowSurrogate(uint32_t& low);
    [[noreturn]] void fail(const std::string& message, size_t at) const;

    const std::string& text_;
    size_t             at_ = 0;
};

}  // namespace lang
