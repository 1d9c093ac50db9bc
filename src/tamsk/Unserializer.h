#pragma once

#include <string>
#include <vector>

#include "lang/Dynamic.h"

namespace lang {
class Enum;
}  // namespace lang

namespace tamsk {

class Resolver;

/// Reads one value of save-data text back. It makes only plain data (records, arrays, lists, maps, dates, byte
/// buffers, strings, numbers) and the enums and classes its resolver names; by default no class at all. Damaged
/// text fails with lang::Error; lengths, counts, nesting and the size of the value once references are expanded
/// (also where a value is taken as text: a map key, a name, a raised value) are bounded by a budget that grows with
/// the length of the text, so hostile text cannot exhaust memory, time or the stack, neither here nor when the
/// value is written or shown as text later.
class Unserializer {
public:
    static constexpr const char* const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";
    /// Deepest nesting of containers accepted.
    static constexpr int MAX_DEPTH = 200;
    /// Most one reading may stand for once every reference is expanded, counted as one per value plus the bytes of
    /// every string: no more than a save file may hold.
    static constexpr size_t MAX_EXPANDED = size_t(1) << 24;
    /// Short text may stand for this much more than its own length, and no more, so a few hundred bytes cannot
    /// stand for megabytes: writing such a value, or showing it as text, would make it that large.
    static constexpr size_t EXPANSION_ALLOWANCE = size_t(1) << 16;
    static constexpr size_t EXPANSION_RATIO = 16;

    /// Reads the first value of the text with the default resolver; text after it is not looked at.
    static lang::Dynamic run(const std::string& text);

    explicit Unserializer(std::string text);

    /// Null selects the resolver that knows nothing. The resolver must outlive the reader.
    void          setResolver(const Resolver* resolver);
    lang::Dynamic unserialize();

    /// Decimal digits with an optional leading "-", wrapping in 32 bits; no digits give 0.
    int readDigits();
    /// The longest number at pos, read without locale; not-a-number when there is none.
    double readFloat();
    /// Reads fields into the record up to and including the closing "g".
    void unserializeObject(lang::DynamicMap<std::string>& fields);
    int  position() const { return pos; }

private:
    int                charAt(int index) const;
    lang::Dynamic      readValue(int code);
    lang::Dynamic      readString();
    const std::string& spendText(const std::string& text);
    size_t             enterOpen(const lang::Dynamic& container);
    void               leaveOpen();
    struct Weight;
    Weight        totals() const;
    void          remember(const lang::Dynamic& value, Weight start);
    void          spendExpanded(size_t values, size_t text);
    lang::Dynamic readReference();
    /// The next value taken as text, its text form charged to the budget.
    std::string   readText();
    lang::Dynamic readArray();
    lang::Dynamic readIntMap();
    lang::Dynamic readDate();
    lang::Dynamic readBytes();
    lang::Dynamic readCustom();
    /// The "c" form: a class the resolver names, made without arguments, its fields written by name.
    lang::Dynamic     readFields();
    const lang::Enum& readEnumName();
    lang::Dynamic     unserializeEnum(const lang::Enum& type, const std::string& tag);
    [[noreturn]] void invalidChar();

    std::string                buf;
    int                        pos = 0;
    int                        length = 0;
    std::vector<lang::Dynamic> cache;
    /// What each cache entry stands for when expanded: its values and its string characters.
    struct Weight {
        size_t values = 0;
        size_t text = 0;
    };
    std::vector<Weight>      weights;
    std::vector<std::string> scache;
    const Resolver*          resolver;
    int                      depth = 0;
    std::vector<size_t>      openEntries;     // cache indices of containers still being read
    std::vector<Weight>      openStarts;      // the expanded totals when each open container began
    size_t                   budgetLeft = 0;  // what the reading may still stand for, values and bytes together
    size_t                   expandedValues = 0;
    size_t                   expandedText = 0;
};

}  // namespace tamsk
