/*
 * Rebuilds one dynamic value from save-data text by recursion: unserialize takes a code letter at
 * the shared position and readValue builds the value, calling back for whatever it contains.
 * Strings read go into one list and containers, instances, dates, byte buffers and enum values
 * into another, and references are indexes into these, so the order of entering has to match the
 * writer's. Containers and instances are entered before their contents and stay marked as open
 * until their end; the other numbered values are entered once complete. Costs and depth are
 * counted along the way, and a refusal leaves as an exception.
 */
#include "tamsk/Unserializer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>

#include "lang/Class.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"
#include "tamsk/ISerializable.h"
#include "tamsk/LimitError.h"
#include "tamsk/Resolver.h"
#include "tamsk/Utf8.h"

namespace tamsk {
namespace {

using lang::Dynamic;

// One shared resolver, made on first use; readers keep a pointer to it, so it has to outlive them.
const DefaultResolver& defaultResolver() {
    static const DefaultResolver shared;
    return shared;
}

// A character that is no hex digit counts as 0, so urlDecode reads "%G1" as byte 1. exactDecode
// tests the digits with isHexDigit first.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// Malformed UTF-8 becomes U+FFFD, so every string read can be written again.
std::string repairUtf8(const std::string& bytes) {
    static const char* replacement = "\xEF\xBF\xBD";
    std::string        out;
    for (size_t i = 0; i < bytes.size();) {
        // A length of 0 means that no well-formed sequence starts here. Skipping a single byte
        // lets the next one start afresh, so two bad bytes in a row give two replacements.
        const size_t length = Utf8::sequenceAt(bytes, i);
        if (length == 0) {
            out += replacement;
            ++i;
        } else {
            out.append(bytes, i, length);
            i += length;
        }
    }
    return out;
}

// The lenient decoder: it refuses nothing and puts a substitute for whatever it cannot take as it
// stands.
std::string urlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool high = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            // An escape needs two characters after the percent sign; in "ab%4" the test fails and
            // the percent sign is kept as text.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size()) {
            char byte = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            high = high || static_cast<unsigned char>(byte) > 127;
            out += byte;
            i += 2;
        } else {
            // A raw byte above 127 becomes a question mark. Such bytes get into the result through
            // escapes alone.
            out += static_cast<unsigned char>(c) > 127 ? '?' : c;
        }
    }
    // Without an escaped byte above 127 the result is plain ASCII and needs no UTF-8 check.
    return high ? repairUtf8(out) : out;
}

/// The bytes the text spells, a byte above 127 as it is; none where urlDecode would make them into another string:
/// an escape whose digits are not hexadecimal (read as 0), bytes that are not UTF-8 text (read as "?" or U+FFFD).
std::optional<std::string> exactDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size()) {
            if (!isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return std::nullopt;
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    // Checked on the whole result, since one character may be spelled by several escapes.
    if (!Utf8::isValid(out)) return std::nullopt;
    return out;
}

/// The bytes a base-64 text of `count` characters decodes to.
size_t byteCount(int count) {
    // Each full group of four gives 3 bytes, a rest of two gives 1, a rest of three gives 2 and a
    // single character nothing: 7 characters make 3 + 2 = 5 bytes.
    return static_cast<size_t>(count / 4) * 3 + (count % 4 >= 2 ? count % 4 - 1 : 0);
}

/// Positions are 32-bit: text past that is never reached.
int lengthOf(std::string_view text) {
    return static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
}

}  // namespace

// Borrows the text without a copy, which holds because the reader is gone before the call returns.
// Reads one value and does not look at what follows it.
Dynamic Unserializer::run(const std::string& text) {
    return Unserializer(std::string_view(text), Borrowed{}).unserialize();
}

Dynamic Unserializer::runExact(const std::string& text) {
    Unserializer reader(std::string_view(text), Borrowed{});
    reader.setExactStrings(true);
    return reader.unserialize();
}

// buf is a view into owned, so owned has to be initialised before it and must not change while the
// reader lives.
Unserializer::Unserializer(std::string text)
    : owned(std::move(text)), buf(owned), length(lengthOf(buf)), resolver(&defaultResolver()) {}

Unserializer::Unserializer(std::string_view text, Borrowed)
    : buf(text), length(lengthOf(buf)), resolver(&defaultResolver()) {}

void Unserializer::setResolver(const Resolver* r) {
    // Null selects the resolver that knows nothing, stricter than the default, which knows defined
    // enums. The pointer is therefore not null when names are looked up. A resolver passed in is
    // not copied and has to live as long as the reader uses it.
    resolver = r ? r : &NullResolver::instance();
}

void Unserializer::setExactStrings(bool exact) {
    exactStrings = exact;
}

// Gives 0 outside the text, so the loops that look ahead need no bounds test of their own; a zero
// byte in the text looks the same to them. The byte is returned unsigned, so that no character is
// negative.
int Unserializer::charAt(int index) const {
    return index >= 0 && index < length ? static_cast<unsigned char>(buf[index]) : 0;
}

void Unserializer::invalidChar() {
    // unserialize has already stepped past the code, so the position goes back to the character
    // the message names.
    --pos;
    throw lang::Error("Invalid char " + shownChar(pos) + " at position " + lang::num::formatInt(pos));
}

std::string Unserializer::shownChar(int index) const {
    // At the end of the text there is no character to show, and the message names the position
    // alone.
    if (index < 0 || index >= length) return "";
    auto c = static_cast<unsigned char>(buf[index]);
    // A byte that shows as nothing (a control, a blank) or as part of another character is written as its code.
    if (c > ' ' && c < 0x7F) return std::string(1, static_cast<char>(c));
    constexpr const char* HEX = "0123456789ABCDEF";
    // A space is shown as "\x20", a line feed as "\x0A".
    return std::string("\\x") + HEX[c >> 4] + HEX[c & 0xF];
}

// Reads an optional minus sign and digits and stops at the first other character, which stays
// unread; without digits the result is 0. Callers that need a length or an index test the result
// for a negative value themselves.
int Unserializer::readDigits() {
    uint32_t value = 0;
    bool     negative = false;
    int      start = pos;
    while (true) {
        int c = charAt(pos);
        if (c == 0) break;
        if (c == '-') {
            // A minus sign counts at the very start only; a later one ends the number.
            if (pos != start) break;
            negative = true;
            ++pos;
            continue;
        }
        if (c < '0' || c > '9') break;
        // Unsigned, so that too many digits wrap modulo 2 to the 32nd instead of overflowing:
        // "4294967297" reads as 1. The lowest int, -2147483648, also comes out right this way.
        value = value * 10 + static_cast<uint32_t>(c - '0');
        ++pos;
    }
    return static_cast<int>(negative ? 0u - value : value);
}

double Unserializer::readFloat() {
    int start = pos;
    while (true) {
        int c = charAt(pos);
        // The range 43 to 57 runs from the plus sign to the digit 9. None of the format's letters
        // and separators lies in it or is an "e", so "d1.5i3" stops before the "i".
        if (c == 0 || !((c >= 43 && c <= 57) || c == 'e' || c == 'E')) break;
        ++pos;
    }
    // Past the double range a number reads as the infinity of its sign, below it as zero, as the engine's reader
    // gives them.
    return lang::num::parseFloat(std::string_view(buf.data() + start, static_cast<size_t>(pos - start)));
}

Dynamic Unserializer::unserialize() {
    int code = charAt(pos++);
    // The same charge and depth step that the writer's Level makes for each value, in the same
    // order.
    spend(ReadBudget::VALUE);
    if (++depth > MAX_DEPTH) {
        // The depth is lowered on every way out, so that it still matches the nesting when code
        // further up catches the error and reads on.
        --depth;
        throw LimitError("Nesting too deep at position " + lang::num::formatInt(pos - 1));
    }
    try {
        Dynamic value = readValue(code);
        --depth;
        return value;
    } catch (...) {
        --depth;
        throw;
    }
}

// The code letter has already been consumed, so each case starts at the first character behind it.
// A text that ends too early arrives here as code 0 and ends in invalidChar; that is also what
// stops the container loops that wait for "h".
Dynamic Unserializer::readValue(int code) {
    switch (code) {
        case 'n':
            return Dynamic();
        case 't':
            return true;
        case 'f':
            return false;
        case 'z':
            return 0;
        case 'i':
            return readDigits();
        case 'd':
            return readFloat();
        case 'k':
            return std::nan("");
        case 'm':
            return -std::numeric_limits<double>::infinity();
        case 'p':
            return std::numeric_limits<double>::infinity();
        case 'y':
            return readString();
        case 'R': {
            int n = readDigits();
            // An index can point only to strings already read, since scache grows as the reading
            // goes on.
            if (n < 0 || n >= static_cast<int>(scache.size())) throw lang::Error("Invalid string reference");
            return spendText(scache[n]);
        }
        case 'r':
            return readReference();
        case 'a':
            return readArray();
        case 'o': {
            Dynamic record = Dynamic::makeRecord();
            // Entered before its fields are read, so the record has a lower number than anything
            // inside it.
            enterOpen(record);
            unserializeObject(record.stringMap());
            leaveOpen();
            return record;
        }
        case 'c':
            return readFields();
        case 'C':
            return readCustom();
        case 'A': {
            std::string        name = readText();
            const lang::Class* type = resolver->resolveClass(name);
            if (!type) throw lang::Error("Class not found " + name);
            return Dynamic::makeClass(*type);
        }
        case 'B':
            return Dynamic::makeEnumType(readEnumName());
        case 'w': {
            // Taken before the names, so that the weight covers them and the arguments; the value
            // gets its number after its arguments, as in serializeEnumValue.
            size_t            start = budget.spent();
            const lang::Enum& type = readEnumName();
            std::string       tag = readText();
            Dynamic           value = unserializeEnum(type, tag);
            remember(value, start);
            return value;
        }
        case 'j': {
            size_t            start = budget.spent();
            const lang::Enum& type = readEnumName();
            // Steps over the colon that the writer puts between the enum's name and the index.
            ++pos;
            int index = readDigits();
            if (index < 0 || index >= static_cast<int>(type.constructors().size())) {
                throw lang::Error("Unknown enum index " + type.name() + "@" + lang::num::formatInt(index));
            }
            // Goes on through the constructor's name, so both enum forms share the reading of the
            // arguments.
            Dynamic value = unserializeEnum(type, type.constructors()[index]);
            remember(value, start);
            return value;
        }
        case 'l': {
            Dynamic list = Dynamic::makeList();
            enterOpen(list);
            while (charAt(pos) != 'h') list.array().push_back(unserialize());
            ++pos;
            leaveOpen();
            return list;
        }
        case 'b':
            return readStringMap();
        case 'q':
            return readIntMap();
        case 'M':
            return readObjectMap();
        case 'v':
            return readDate();
        case 's':
            return readBytes();
        case 'x':
            // The value is an error carried in the text: its message is read and thrown here.
            throw lang::Error(readText());
        default:
            invalidChar();
    }
}

Dynamic Unserializer::readString() {
    int len = readDigits();
    // Compares with what is left instead of adding to pos, so a huge length cannot overflow. The
    // length counts encoded characters: "y5:a%20b" takes five and gives the three bytes of "a b".
    if (charAt(pos++) != ':' || len < 0 || length - pos < len) throw lang::Error("Invalid string length");
    std::string text;
    if (!exactStrings) {
        text = urlDecode(buf.substr(pos, len));
    } else if (auto exact = exactDecode(buf.substr(pos, len))) {
        text = std::move(*exact);
    } else {
        throw lang::Error("Invalid string at position " + lang::num::formatInt(pos));
    }
    pos += len;
    // Kept in decoded form, so a later "R" needs no second decoding; the charge is for the decoded
    // size as well.
    scache.push_back(std::move(text));
    return spendText(scache.back());
}

void Unserializer::enterOpen(const Dynamic& container) {
    // Taken before the numbering cost so that the weight will include it, matching startNumbered
    // in the writer.
    size_t start = budget.spent();
    spend(ReadBudget::NUMBERED);
    openStarts.push_back(start);
    cache.push_back(container);
    // Only a placeholder until leaveOpen: readReference refuses entries that are still open, so
    // the 0 is not spent.
    weights.push_back(0);
    openEntries.push_back(cache.size() - 1);
}

// Closes the innermost open entry. It must run after the last content has been read, and once for
// each enterOpen, or the two stacks would give a weight to the wrong entry.
void Unserializer::leaveOpen() {
    weights[openEntries.back()] = budget.weightSince(openStarts.back());
    openStarts.pop_back();
    openEntries.pop_back();
}

// For values that are complete when they get their number: dates, byte buffers and enum values.
// The caller takes `start` before reading the parts, so their cost belongs to the weight.
void Unserializer::remember(const Dynamic& value, size_t start) {
    spend(ReadBudget::NUMBERED);
    cache.push_back(value);
    weights.push_back(budget.weightSince(start));
}

void Unserializer::spend(size_t cost) {
    if (!budget.spend(cost)) throw LimitError("Too much data at position " + lang::num::formatInt(pos));
}

Dynamic Unserializer::readReference() {
    int n = readDigits();
    if (n < 0 || n >= static_cast<int>(cache.size())) throw lang::Error("Invalid reference");
    // A container referring to itself (or to one it is inside of) would make a cycle.
    if (std::find(openEntries.begin(), openEntries.end(), static_cast<size_t>(n)) != openEntries.end()) {
        throw lang::Error("Invalid reference");
    }
    // The reference stands for everything the entry holds: whatever expands it later (the text form, a comparison)
    // does that work again.
    spend(weights[n]);
    return cache[n];
}

const std::string& Unserializer::spendText(const std::string& text) {
    // Each string read is a copy of its own, however often the text refers to it.
    spend(text.size());
    return text;
}

// Reads names and the keys of string maps. It goes through unserialize, so the text may also be an
// "R" reference and counts as a value one level deeper, as it does for the writer.
std::string Unserializer::readText() {
    size_t  start = budget.spent();
    Dynamic value = unserialize();
    if (value.kind() == Dynamic::Kind::String) return value.asString();
    // A value's text form gives each value in it fewer characters than the value cost to read (a string its own
    // bytes), so what it cost bounds the text, which is charged before it is made: a value that names one container
    // many times would expand in its text form.
    if (budget.spent() - start > budget.left()) {
        throw LimitError("Too much data at position " + lang::num::formatInt(pos));
    }
    std::string shown = value.toString();
    spend(shown.size());
    return shown;
}

Dynamic Unserializer::readArray() {
    Dynamic array = Dynamic::makeArray();
    enterOpen(array);
    auto& items = array.array();
    while (true) {
        // Looks at the character without consuming it, because anything but "h" and "u" is the
        // code of an item that unserialize has to see.
        int c = charAt(pos);
        if (c == 'h') {
            ++pos;
            leaveOpen();
            return array;
        }
        if (c == 'u') {
            ++pos;
            int n = readDigits();
            if (n < 0) throw lang::Error("Invalid array length");
            // Charged before the array grows, so a short text with a huge count is refused before
            // memory is taken for it.
            spend(ReadBudget::nulls(static_cast<size_t>(n)));
            items.resize(items.size() + n);
            continue;
        }
        items.push_back(unserialize());
    }
}

void Unserializer::unserializeObject(lang::DynamicMap<std::string>& fields) {
    while (true) {
        // Tested first, so a text that ends within the fields gets this message and not the one
        // about an invalid character.
        if (pos >= length) throw lang::Error("Invalid object");
        if (charAt(pos) == 'g') break;
        Dynamic key = unserialize();
        // Keys must be strings here, while readStringMap accepts other values through their text
        // form.
        if (key.kind() != Dynamic::Kind::String) throw lang::Error("Invalid object key");
        Dynamic value = unserialize();
        // Charged for each field read, even when its key occurred before.
        spend(ReadBudget::namedEntry(key.asString().size()));
        fields.set(key.asString(), std::move(value));
    }
    ++pos;
}

Dynamic Unserializer::readStringMap() {
    Dynamic map = Dynamic::makeStringMap();
    enterOpen(map);
    while (charAt(pos) != 'h') {
        std::string key = readText();
        Dynamic     value = unserialize();
        spend(ReadBudget::namedEntry(key.size()));
        map.stringMap().set(key, std::move(value));
    }
    ++pos;
    leaveOpen();
    return map;
}

Dynamic Unserializer::readIntMap() {
    Dynamic map = Dynamic::makeIntMap();
    enterOpen(map);
    // The separator is consumed before the test, so after the loop the closing "h" is already
    // behind the position and no further step is needed.
    int c = charAt(pos++);
    while (c == ':') {
        int     key = readDigits();
        Dynamic value = unserialize();
        spend(ReadBudget::KEYED_ENTRY);
        map.intMap().set(key, std::move(value));
        c = charAt(pos++);
    }
    if (c != 'h') throw lang::Error("Invalid IntMap format");
    leaveOpen();
    return map;
}

Dynamic Unserializer::readObjectMap() {
    Dynamic map = Dynamic::makeObjectMap();
    enterOpen(map);
    while (charAt(pos) != 'h') {
        Dynamic key = unserialize();
        Dynamic value = unserialize();
        // The size before the insertion is the number of entries the new key is compared with, the
        // same count the writer keeps in `before`.
        spend(ReadBudget::lookUp(map.objectMap().size()));
        map.objectMap().set(key, std::move(value));
    }
    ++pos;
    leaveOpen();
    return map;
}

Dynamic Unserializer::readDate() {
    size_t start = budget.spent();
    // Two forms are told apart by their start: four digits and a minus sign begin a calendar date
    // of 19 characters, anything else is a number of milliseconds, the form the writer uses.
    bool   local = charAt(pos + 4) == '-';
    for (int i = 0; i < 4 && local; ++i) local = charAt(pos + i) >= '0' && charAt(pos + i) <= '9';
    double ms;
    if (local) {
        if (length - pos < 19) throw lang::Error("Invalid date");
        auto field = [&](int at, int digits) {
            int value = 0;
            for (int i = 0; i < digits; ++i) value = value * 10 + (charAt(pos + at + i) - '0');
            return value;
        };
        std::tm when{};
        // std::tm counts years from 1900 and months from 0: "2024-03-05" gives the year 124 and
        // the month 2.
        when.tm_year = field(0, 4) - 1900;
        when.tm_mon = field(5, 2) - 1;
        when.tm_mday = field(8, 2);
        when.tm_hour = field(11, 2);
        when.tm_min = field(14, 2);
        when.tm_sec = field(17, 2);
        // A negative value lets mktime find out whether daylight saving time applied at that
        // moment.
        when.tm_isdst = -1;
        pos += 19;
        // mktime takes the fields as local time, so the same text means another moment under
        // another time zone. Its result is in seconds.
        ms = static_cast<double>(std::mktime(&when)) * 1000.0;
    } else {
        ms = readFloat();
        if (!std::isfinite(ms)) throw lang::Error("Invalid date");
    }
    Dynamic date = Dynamic::makeDate(ms);
    // Numbered even if nothing refers to the date, because the writer also gave it a number.
    remember(date, start);
    return date;
}

Dynamic Unserializer::readBytes() {
    size_t start = budget.spent();
    int    len = readDigits();
    if (charAt(pos++) != ':' || len < 0 || length - pos < len) throw lang::Error("Invalid bytes length");
    // The inverse of BASE64, built once on first use. Characters outside the alphabet keep the
    // table's initial 0.
    static const auto codes = [] {
        std::array<uint8_t, 256> table{};
        for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(BASE64[i])] = static_cast<uint8_t>(i);
        return table;
    }();
    auto code = [&](int i) -> unsigned { return codes[static_cast<unsigned char>(buf[pos + i])]; };
    int  rest = len % 4;
    // Spent before the buffer is reserved, so that a refusal comes before the allocation.
    spend(byteCount(len));
    lang::DynamicBytes bytes;
    bytes.reserve(byteCount(len));
    int i = 0;
    for (; i + 4 <= len; i += 4) {
        unsigned c1 = code(i), c2 = code(i + 1), c3 = code(i + 2), c4 = code(i + 3);
        // The casts drop the bits above eight that belong to the byte before. "AQID" has the codes
        // 0, 16, 8, 3 and gives back the bytes 1, 2, 3.
        bytes.push_back(static_cast<uint8_t>((c1 << 2) | (c2 >> 4)));
        bytes.push_back(static_cast<uint8_t>((c2 << 4) | (c3 >> 2)));
        bytes.push_back(static_cast<uint8_t>((c3 << 6) | c4));
    }
    // A rest of two characters holds one byte and a rest of three holds two; the filler bits are
    // dropped. This matches byteCount.
    if (rest >= 2) {
        unsigned c1 = code(i), c2 = code(i + 1);
        bytes.push_back(static_cast<uint8_t>((c1 << 2) | (c2 >> 4)));
        if (rest == 3) bytes.push_back(static_cast<uint8_t>((c2 << 4) | (code(i + 2) >> 2)));
    }
    pos += len;
    Dynamic value = Dynamic::makeBytes(std::move(bytes));
    remember(value, start);
    return value;
}

Dynamic Unserializer::readCustom() {
    std::string        name = readText();
    const lang::Class* type = resolver->resolveClass(name);
    if (!type) throw lang::Error("Class not found " + name);
    auto  object = type->create();
    auto* custom = dynamic_cast<ISerializable*>(object.get());
    // The "C" form needs a class that reads its own data, so an instance of another class is
    // refused here.
    if (!custom) throw lang::Error("Invalid custom data");
    Dynamic value = Dynamic::makeInstance(object);
    // Numbered after the name and before the contents, as in serializeInstance; while it is open,
    // its own data cannot refer to it.
    enterOpen(value);
    custom->wqUnserialize(*this);
    // wqUnserialize has to consume exactly what wqSerialize wrote; if it stops at another place,
    // the missing "g" is noticed here.
    if (charAt(pos++) != 'g') throw lang::Error("Invalid custom data");
    leaveOpen();
    return value;
}

Dynamic Unserializer::readFields() {
    std::string        name = readText();
    const lang::Class* type = resolver->resolveClass(name);
    if (!type) throw lang::Error("Class not found " + name);
    // The object exists before its fields are known, and each value is handed to it as soon as it
    // has been read.
    auto    object = type->create();
    Dynamic value = Dynamic::makeInstance(object);
    enterOpen(value);
    while (true) {
        if (pos >= length) throw lang::Error("Invalid object");
        if (charAt(pos) == 'g') break;
        // No entry cost is spent for the key and value, because they go into the object and not
        // into a map; serializeInstanceFields leaves it out too.
        Dynamic key = unserialize();
        if (key.kind() != Dynamic::Kind::String) throw lang::Error("Invalid object key");
        // Through the class's setters; a name the class does not answer (or only reads) is passed over.
        lang::PropertyTable::write(object.get(), key.asString(), unserialize());
    }
    ++pos;
    leaveOpen();
    return value;
}

const lang::Enum& Unserializer::readEnumName() {
    std::string       name = readText();
    const lang::Enum* type = resolver->resolveEnum(name);
    if (!type) throw lang::Error("Enum not found " + name);
    return *type;
}

Dynamic Unserializer::unserializeEnum(const lang::Enum& type, const std::string& tag) {
    if (charAt(pos++) != ':') throw lang::Error("Invalid enum format");
    int                n = readDigits();
    lang::DynamicArray arguments;
    // A count of zero or less reads no arguments. Each argument is charged by unserialize, so an
    // exaggerated count ends at the budget or at the end of the text.
    for (int i = 0; i < n; ++i) arguments.push_back(unserialize());
    int index = type.indexOf(tag);
    if (index < 0) throw lang::Error("Unknown enum constructor " + type.name() + "." + tag);
    // The enum's own refusal when the arguments do not fit the constructor.
    return Dynamic::makeEnumValue(type, index, std::move(arguments));
}

}  // namespace tamsk
