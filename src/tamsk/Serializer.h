#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lang/Dynamic.h"
#include "tamsk/ReadBudget.h"

namespace tamsk {

/// Writes dynamic values as save-data text: one line of 7-bit ASCII, a one-letter code before every value,
/// strings written once and then referred to by index. A shared container or instance met a second time is
/// written as a reference to its first writing, so a value that holds one container many times over stays as
/// small as it is in memory. Failures throw lang::Error with the format's own texts. The writer counts what the
/// reader will build of its text, as the reader does, so it writes only what reads back: a value whose text the
/// reader would refuse for its size or depth throws LimitError as soon as that is known.
class Serializer {
public:
    // Initial settings of every new writer, which a program may change; the system never does, so its texts hold
    // no "j", and "r" only for a container met twice.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline bool USE_CACHE = false;
    static inline bool USE_ENUM_INDEX = false;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    static constexpr const char* const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";
    static constexpr size_t            ANY_LENGTH = SIZE_MAX;

    /// The text of one value written by a new writer with the default settings. A text that would be longer than
    /// maxLength throws LimitError once a few dozen bytes past it at most are written.
    static std::string run(const lang::Dynamic& value, size_t maxLength = ANY_LENGTH);

    Serializer();

    /// Appends one value; several values may follow each other and share the caches.
    void serialize(const lang::Dynamic& value);
    /// Appends a string through the string cache ("R" and the index when written before); the reader reads it as
    /// one value.
    void serializeString(const std::string& text);
    /// "r" and the index when the value was written before and may be referred to (a shared container or
    /// instance always, a date or enum value only with useCache); otherwise enters it and returns false.
    bool serializeRef(const lang::Dynamic& value);
    /// Field names and values of a record, then "g".
    void serializeFields(const lang::DynamicMap<std::string>& fields);

    const std::string& toString() const { return buf; }

    bool useCache;
    bool useEnumIndex;

private:
    class Level;
    void serializeNumber(double value);
    void serializeKey(const lang::Dynamic& key);
    /// The body of a value the reader numbers.
    void serializeNumbered(const lang::Dynamic& value);
    void serializeArray(const lang::DynamicArray& items);
    void serializeBytes(const lang::DynamicBytes& bytes);
    void serializeInstance(const lang::Dynamic& value);
    /// The "c" form's body: every name of the instance's property table and its value, as the table lists them.
    void serializeInstanceFields(lang::ObjectBase& object);
    void serializeEnumValue(const lang::Dynamic& value);
    int  findCached(const lang::Dynamic& value) const;
    void enterCache(const lang::Dynamic& value);
    /// Spends what the reader spends on numbering a value; returns what was spent before, where its weight starts.
    size_t startNumbered();
    /// The weight of a cache entry once its value is written: what a reference to it will spend.
    void settleNumbered(size_t entry, size_t start);
    /// Counts what the reader will build; throws LimitError where it would refuse it.
    void spend(size_t cost);
    /// Throws LimitError when `count` more characters would pass maxLength.
    void reserveText(size_t count) const;

    std::string buf;
    size_t      maxLength = ANY_LENGTH;
    /// Every value the reader will number, in its order; held so that no identity is reused while writing.
    std::vector<lang::Dynamic> cache;
    /// What the reader will spend on a reference to each of them.
    std::vector<size_t>                  weights;
    std::unordered_map<const void*, int> cacheByIdentity;
    std::unordered_map<std::string, int> shash;
    int                                  scount = 0;
    /// The instances being written, outermost first.
    std::vector<const lang::ObjectBase*> openInstances;
    ReadBudget                           budget;
    int                                  depth = 0;  ///< how deep the reader will be in the value being written
};

}  // namespace tamsk
