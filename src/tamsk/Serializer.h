#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "lang/Dynamic.h"

namespace tamsk {

/// Writes dynamic values as save-data text: one line of 7-bit ASCII, a one-letter code before every value,
/// strings written once and then referred to by index. Failures throw arc::Error with the format's own texts.
class Serializer {
public:
    /// Initial settings of every new writer; the system never changes them, so its texts hold no "r" or "j".
    static inline bool                 USE_CACHE = false;
    static inline bool                 USE_ENUM_INDEX = false;
    static constexpr const char* const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

    /// The text of one value written by a new writer with the default settings.
    static std::string run(const arc::Dynamic& value);

    Serializer();

    /// Appends one value; several values may follow each other and share the caches.
    void serialize(const arc::Dynamic& value);
    /// Appends a string through the string cache ("R" and the index when written before).
    void serializeString(const std::string& text);
    /// With useCache: "r" and the index when the same object was written before, else enters it.
    bool serializeRef(const arc::Dynamic& value);
    /// Field names and values of a record, then "g".
    void serializeFields(const arc::DynamicMap<std::string>& fields);

    std::string toString() const { return buf; }

    bool useCache;
    bool useEnumIndex;

private:
    void serializeNumber(double value);
    void serializeArray(const arc::DynamicArray& items);
    void serializeBytes(const arc::DynamicBytes& bytes);
    void serializeInstance(const arc::Dynamic& value);
    /// The "c" form's body: every name of the instance's property table and its value, as the table lists them.
    void serializeInstanceFields(arc::Object& object);
    void serializeEnumValue(const arc::Dynamic& value);

    std::string                          buf;
    std::vector<arc::Dynamic>            cache;
    std::unordered_map<std::string, int> shash;
    int                                  scount = 0;
    /// The instances being written, outermost first.
    std::vector<const arc::Object*> openInstances;
};

}  // namespace tamsk
