#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "lang/Dynamic.h"

namespace tamsk {

/// Writes dynamic values as save-data text: one line of 7-bit ASCII, a one-letter code before every value,
/// strings written once and then referred to by index. A shared container or instance met a second time is
/// written as a reference to its first writing, so a value that holds one container many times over stays as
/// small as it is in memory. Failures throw lang::Error with the format's own texts.
class Serializer {
public:
    // Initial settings of every new writer, which a program may change; the system never does, so its texts hold
    // no "j", and "r" only for a container met twice.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline bool USE_CACHE = false;
    static inline bool USE_ENUM_INDEX = false;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    static constexpr const char* const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

    /// The text of one value written by a new writer with the default settings.
    static std::string run(const lang::Dynamic& value);

    Serializer();

    /// Appends one value; several values may follow each other and share the caches.
    void serialize(const lang::Dynamic& value);
    /// Appends a string through the string cache ("R" and the index when written before).
    void serializeString(const std::string& text);
    /// "r" and the index when the value was written before and may be referred to (a shared container or
    /// instance always, a date or enum value only with useCache); otherwise enters it and returns false.
    bool serializeRef(const lang::Dynamic& value);
    /// Field names and values of a record, then "g".
    void serializeFields(const lang::DynamicMap<std::string>& fields);

    std::string toString() const { return buf; }

    bool useCache;
    bool useEnumIndex;

private:
    void serializeNumber(double value);
    void serializeKey(const lang::Dynamic& key);
    void serializeArray(const lang::DynamicArray& items);
    void serializeBytes(const lang::DynamicBytes& bytes);
    void serializeInstance(const lang::Dynamic& value);
    /// The "c" form's body: every name of the instance's property table and its value, as the table lists them.
    void serializeInstanceFields(lang::ObjectBase& object);
    void serializeEnumValue(const lang::Dynamic& value);

    std::string buf;
    int         findCached(const lang::Dynamic& value) const;
    void        enterCache(const lang::Dynamic& value);

    /// Every value the reader will number, in its order; held so that no identity is reused while writing.
    std::vector<lang::Dynamic>           cache;
    std::unordered_map<const void*, int> cacheByIdentity;
    std::unordered_map<std::string, int> shash;
    int                                  scount = 0;
    /// The instances being written, outermost first.
    std::vector<const lang::ObjectBase*> openInstances;
};

}  // namespace tamsk
