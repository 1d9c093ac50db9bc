#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lang/Dynamic.h"
#include "tamsk/ReadBudget.h"

namespace lang {
class Enum;
}  // namespace lang

namespace tamsk {

class Resolver;

/// Reads one value of save-data text back. It makes only plain data (records, arrays, lists, maps, dates, byte
/// buffers, strings, numbers) and the enums and classes its resolver names; by default no class at all. Damaged
/// text fails with lang::Error. Lengths, counts and nesting are checked, and what the reading builds, references
/// expanded, is bounded by a ReadBudget (also where a value is taken as text: a map key, a name, a raised value;
/// refusals for size or depth are LimitErrors), so hostile text cannot exhaust memory, time or the stack, neither
/// here nor when the value is written or shown as text later. Whatever the writer writes, it reads back.
class Unserializer {
public:
    static constexpr const char* const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";
    /// Deepest nesting of values accepted.
    static constexpr int MAX_DEPTH = 200;

    /// Reads the first value of the text with the default resolver; text after it is not looked at. The text is
    /// read where it lies, not copied.
    static lang::Dynamic run(const std::string& text);
    /// As run, with setExactStrings on: how a save file is read.
    static lang::Dynamic runExact(const std::string& text);

    explicit Unserializer(std::string text);
    Unserializer(const Unserializer&) = delete;
    Unserializer& operator=(const Unserializer&) = delete;

    /// Null selects the resolver that knows nothing. The resolver must outlive the reader.
    void setResolver(const Resolver* resolver);
    /// On: a string is the bytes its text spells, a byte above 127 as it is, and text that the format's reading
    /// would make into another string fails ("Invalid string at position N", where its text begins): an escape whose
    /// digits are not hexadecimal, bytes that are not UTF-8 text. So a string read is written back as it was.
    /// Off by default: such text reads as the format defines ("?", U+FFFD, 0 for the digits).
    void          setExactStrings(bool exact);
    lang::Dynamic unserialize();

    /// Decimal digits with an optional leading "-", wrapping in 32 bits; no digits give 0.
    int readDigits();
    /// The longest number at pos, read without locale; not-a-number when there is none.
    double readFloat();
    /// Reads fields into the record up to and including the closing "g".
    void unserializeObject(lang::DynamicMap<std::string>& fields);
    int  position() const { return pos; }

private:
    struct Borrowed {};
    /// A reader of text that outlives it.
    Unserializer(std::string_view text, Borrowed);

    int                charAt(int index) const;
    lang::Dynamic      readValue(int code);
    lang::Dynamic      readString();
    const std::string& spendText(const std::string& text);
    void               enterOpen(const lang::Dynamic& container);
    void               leaveOpen();
    void               remember(const lang::Dynamic& value, size_t start);
    /// Counts the cost against the budget; fails when it would pass it.
    void          spend(size_t cost);
    lang::Dynamic readReference();
    /// The next value taken as text, its text form charged to the budget.
    std::string   readText();
    lang::Dynamic readArray();
    lang::Dynamic readStringMap();
    lang::Dynamic readIntMap();
    lang::Dynamic readObjectMap();
    lang::Dynamic readDate();
    lang::Dynamic readBytes();
    lang::Dynamic readCustom();
    /// The "c" form: a class the resolver names, made without arguments, its fields written by name.
    lang::Dynamic     readFields();
    const lang::Enum& readEnumName();
    lang::Dynamic     unserializeEnum(const lang::Enum& type, const std::string& tag);
    [[noreturn]] void invalidChar();
    /// The character at the index as a message shows it: itself when it can be seen, else "\x" and its code in
    /// hex; empty past the end.
    std::string shownChar(int index) const;

    std::string                owned;  // the text when the reader keeps it
    std::string_view           buf;
    int                        pos = 0;
    int                        length = 0;
    std::vector<lang::Dynamic> cache;
    /// What a reference to each cache entry costs: all its reading built.
    std::vector<size_t>      weights;
    std::vector<std::string> scache;
    const Resolver*          resolver;
    int                      depth = 0;
    bool                     exactStrings = false;
    std::vector<size_t>      openEntries;  // cache indices of containers still being read
    std::vector<size_t>      openStarts;   // what the budget had spent when each open container began
    ReadBudget               budget;
};

}  // namespace tamsk
