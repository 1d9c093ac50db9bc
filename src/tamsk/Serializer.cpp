/*
 * Turns a dynamic value into one-line text by recursion: serialize picks a code letter by kind and
 * hands containers, strings, instances and enum values to their own methods, which call it again
 * for what they hold. Beside the text it keeps two numberings, one for strings and one for
 * containers, instances, dates and enum values, which must advance in the order the reader
 * advances its own, or references would name the wrong value. It also spends a budget step for
 * step with the reader, so a change to a cost or an order here needs the same change in
 * Unserializer.
 */
#include "tamsk/Serializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "lang/Class.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"
#include "tamsk/ISerializable.h"
#include "tamsk/LimitError.h"
#include "tamsk/Unserializer.h"
#include "tamsk/Utf8.h"

namespace tamsk {
namespace {

using lang::Dynamic;
using Kind = Dynamic::Kind;

// Bytes written as they are; the others become a percent sign and two hex digits. The plus sign is
// not among them, because the reader turns a bare one into a space.
bool isKeptByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '\'' ||
           c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}

// Must agree byte for byte with appendEncoded, since the length is written ahead of the text: "a
// b" counts 1 + 3 + 1 = 5 and is written as "a%20b".
size_t encodedLength(const std::string& text) {
    size_t length = 0;
    for (unsigned char c : text) length += isKeptByte(c) ? 1 : 3;
    return length;
}

void appendEncoded(std::string& out, const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (isKeptByte(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

/// An integer as the format writes it: "z" for zero, else "i" and its digits.
void appendInt(std::string& out, int number) {
    // Zero is tested first because it has a code of its own without digits: 0 gives "z", 12 gives
    // "i12".
    if (number == 0) {
        out += 'z';
    } else {
        out.append("i").append(lang::num::formatInt(number));
    }
}

// The kinds that serialize numbers before writing their body. Instances and enum values are
// numbered too, but they have their own methods because their names are written before they get a
// number.
bool isReferenceKind(Kind kind) {
    switch (kind) {
        case Kind::Array:
        case Kind::List:
        case Kind::Date:
        case Kind::StringMap:
        case Kind::IntMap:
        case Kind::ObjectMap:
        case Kind::Bytes:
        case Kind::Record:
            return true;
        default:
            return false;
    }
}

/// The usual 15-digit text when it reads back as the same number, else the shortest of 16 and 17 digits that does,
/// so a stored number keeps its exact value and files keep the text they always had wherever 15 digits hold it.
std::string exactNumberText(double value) {
    char buffer[64];
    // 0.1 + 0.2 shows why the loop goes on: 15 and 16 digits both give "0.3", which reads back as
    // another double, and 17 give 0.30000000000000004.
    for (int digits = 15;; ++digits) {
        auto   written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
        double back = 0;
        std::from_chars(buffer, written.ptr, back, std::chars_format::general);
        // 17 significant digits always read back as the same double.
        if (back == value || digits == 17) return std::string(buffer, written.ptr);
    }
}

}  // namespace

/// One value being written: the reader reads it one level deeper than the value around it and counts its place.
class Serializer::Level {
public:
    explicit Level(Serializer& writer) : writer(writer) {
        // Checks what is already in the buffer, so single letters and digits may be appended
        // without a check: an excess is noticed at the next value, or at the end of run.
        writer.reserveText(0);
        writer.spend(ReadBudget::VALUE);
        // The same boundary as the reader's, which raises its depth first and then refuses
        // anything above MAX_DEPTH.
        if (writer.depth >= Unserializer::MAX_DEPTH) {
            throw LimitError("Nesting too deep to read back: more than " +
                             lang::num::formatInt(Unserializer::MAX_DEPTH) + " levels");
        }
        // Raised last: when the constructor throws, the destructor does not run, and a depth
        // raised earlier would stay raised.
        ++writer.depth;
    }
    ~Level() { --writer.depth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

private:
    Serializer& writer;
};

std::string Serializer::run(const Dynamic& value, size_t maxLength) {
    Serializer writer;
    writer.maxLength = maxLength;
    writer.serialize(value);
    // Catches an excess written after the last value was opened, such as closing letters or the
    // digits of a final number.
    writer.reserveText(0);
    return std::move(writer.buf);
}

Serializer::Serializer() : useCache(USE_CACHE), useEnumIndex(USE_ENUM_INDEX) {}

void Serializer::serialize(const Dynamic& value) {
    // Strings leave before the Level below because serializeString opens its own; two would count
    // the string's place and depth twice.
    if (value.kind() == Kind::String) {
        serializeString(value.asString());
        return;
    }
    Level level(*this);
    switch (value.kind()) {
        case Kind::Null:
            buf += 'n';
            return;
        case Kind::Int:
            appendInt(buf, value.asInt());
            return;
        case Kind::Float:
            serializeNumber(value.asFloat());
            return;
        case Kind::Bool:
            buf += value.asBool() ? 't' : 'f';
            return;
        case Kind::ClassValue:
            buf += 'A';
            serializeString(value.classValue().name());
            return;
        case Kind::EnumType:
            buf += 'B';
            serializeString(value.enumType().name());
            return;
        case Kind::Instance:
            serializeInstance(value);
            return;
        case Kind::EnumValue:
            serializeEnumValue(value);
            return;
        default:
            break;
    }
    // Kinds that neither the switch nor the reference list covers have no form in the text.
    if (!isReferenceKind(value.kind())) throw lang::Error("Cannot serialize " + value.toString());
    if (serializeRef(value)) return;
    // On a miss serializeRef has just entered the value, so its entry is the last one. The index
    // is taken now because the body may add further entries behind it.
    size_t entry = cache.size() - 1, start = startNumbered();
    serializeNumbered(value);
    settleNumbered(entry, start);
}

void Serializer::serializeNumbered(const Dynamic& value) {
    switch (value.kind()) {
        case Kind::Array:
            serializeArray(value.array());
            return;
        case Kind::List:
            buf += 'l';
            for (const Dynamic& item : value.array()) serialize(item);
            buf += 'h';
            return;
        case Kind::Date:
            // The reader refuses a date that is not finite, so it is refused here as well.
            if (!std::isfinite(value.dateMs())) throw lang::Error("Cannot serialize " + value.toString());
            buf += 'v' + exactNumberText(value.dateMs());
            return;
        case Kind::StringMap:
            buf += 'b';
            for (const auto& [key, item] : value.stringMap()) {
                serializeString(key);
                serialize(item);
                // Charged for each entry in addition to what the key and the item spent
                // themselves, as the reader does after reading both.
                spend(ReadBudget::namedEntry(key.size()));
            }
            buf += 'h';
            return;
        case Kind::IntMap:
            buf += 'q';
            for (const auto& [key, item] : value.intMap()) {
                // The colon tells the reader that another entry follows; an "h" in its place ends
                // the map. The keys 5 and -2 with the values 7 and true give "q:5i7:-2th".
                buf += ':' + lang::num::formatInt(key);
                serialize(item);
                spend(ReadBudget::KEYED_ENTRY);
            }
            buf += 'h';
            return;
        case Kind::ObjectMap: {
            buf += 'M';
            size_t before = 0;  // the entries the reader looks the key up among
            for (const auto& [key, item] : value.objectMap()) {
                serializeKey(key);
                serialize(item);
                // The cost grows with the position: the first entry adds 0, the second 16, the
                // third 32.
                spend(ReadBudget::lookUp(before++));
            }
            buf += 'h';
            return;
        }
        case Kind::Bytes:
            serializeBytes(value.bytes());
            return;
        default:  // a record
            buf += 'o';
            serializeFields(value.stringMap());
            return;
    }
}

void Serializer::serializeNumber(double value) {
    // Whole numbers from -1 to 255 (negative zero included) are written as integers.
    if (value == std::floor(value) && value >= -1 && value <= 255) {
        // The range test keeps the cast exact and also lets NaN and the infinities fall through to
        // their own codes. 3.0 becomes "i3" and so reads back as an integer, while 300.0 becomes
        // "d300".
        appendInt(buf, static_cast<int>(value));
    } else if (std::isnan(value)) {
        buf += 'k';
    } else if (std::isinf(value)) {
        buf += value < 0 ? 'm' : 'p';
    } else {
        buf += 'd' + exactNumberText(value);
    }
}

void Serializer::serializeKey(const Dynamic& key) {
    // A whole float written as an integer would read back as the integer key, and the two entries would merge.
    if (key.kind() == Kind::Float && std::isfinite(key.asFloat()) && key.asFloat() == std::floor(key.asFloat())) {
        // This path bypasses serialize, so it opens the Level itself; the reader reads the key as
        // a value like any other. The float key 3.0 becomes "d3", apart from the integer key 3,
        // which is "i3".
        Level level(*this);
        buf += 'd' + exactNumberText(key.asFloat());
        return;
    }
    serialize(key);
}

void Serializer::serializeString(const std::string& text) {
    Level level(*this);
    // Charged before the look-up, because a reference costs the reader the full size of the string
    // as well.
    spend(text.size());
    auto found = shash.find(text);
    if (found != shash.end()) {
        // Indexes start at 0 in the order of first writing: "hp" written twice gives "y2:hp" and
        // then "R0".
        buf += 'R' + lang::num::formatInt(found->second);
        return;
    }
    // Strings are UTF-8 here; text that is not (or encodes a lone surrogate) cannot be written.
    if (!Utf8::isValid(text)) throw lang::Error("Invalid UTF16");
    // The length counts encoded characters, not the bytes of the string, since the reader uses it
    // to cut the piece out of the text before decoding it.
    size_t      length = encodedLength(text);
    std::string head = 'y' + lang::num::formatInt(static_cast<int>(length)) + ':';
    reserveText(head.size() + length);
    // Numbered only after the checks that can refuse the string, so each index belongs to a string
    // that is written.
    shash.emplace(text, scount++);
    buf += head;
    appendEncoded(buf, text);
}

// On a miss the value is entered with weight 0, and the caller has to settle that weight once the
// body is written.
bool Serializer::serializeRef(const Dynamic& value) {
    int index = findCached(value);
    if (index >= 0) {
        // The weight comes on top of the place the reference itself takes, which the surrounding
        // Level has already spent.
        spend(weights[index]);
        buf += 'r' + lang::num::formatInt(index);
        return true;
    }
    enterCache(value);
    return false;
}

// Values with an identity are found by it in the map. For those without one, useCache decides
// whether the entries are compared one by one, which takes longer as the cache grows.
int Serializer::findCached(const Dynamic& value) const {
    if (const void* identity = value.identity()) {
        auto found = cacheByIdentity.find(identity);
        return found == cacheByIdentity.end() ? -1 : found->second;
    }
    if (!useCache) return -1;
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i].same(value)) return static_cast<int>(i);
    }
    return -1;
}

// Values that no reference will name are entered too, because the reader numbers them; leaving one
// out would shift the indexes after it. cache and weights grow together, one slot per number.
void Serializer::enterCache(const Dynamic& value) {
    if (const void* identity = value.identity()) cacheByIdentity.emplace(identity, static_cast<int>(cache.size()));
    cache.push_back(value);
    weights.push_back(0);
}

size_t Serializer::startNumbered() {
    // Taken before the numbering cost, so that the weight includes it: an empty array weighs
    // NUMBERED + VALUE.
    size_t start = budget.spent();
    spend(ReadBudget::NUMBERED);
    return start;
}

void Serializer::settleNumbered(size_t entry, size_t start) {
    weights[entry] = budget.weightSince(start);
}

void Serializer::spend(size_t cost) {
    if (!budget.spend(cost)) {
        throw LimitError("Too much data to read back: more than " + std::to_string(ReadBudget::LIMIT) +
                         " bytes once read");
    }
}

void Serializer::reserveText(size_t count) const {
    // Written as a subtraction so that no sum can overflow; the first test keeps the difference
    // from wrapping. With a limit of 10 and 7 bytes written, 3 more pass and 4 throw.
    if (count > maxLength || buf.size() > maxLength - count) {
        throw LimitError("Text longer than " + std::to_string(maxLength) + " bytes");
    }
}

void Serializer::serializeFields(const lang::DynamicMap<std::string>& fields) {
    for (const auto& [name, item] : fields) {
        serializeString(name);
        serialize(item);
        spend(ReadBudget::namedEntry(name.size()));
    }
    buf += 'g';
}

void Serializer::serializeArray(const lang::DynamicArray& items) {
    buf += 'a';
    size_t nulls = 0;
    // Writes the pending run of nulls and does nothing when there is none. [null, null, 5] becomes
    // "au2i5h", and [null, 7] becomes "ani7h".
    auto   flushNulls = [&] {
        // A lone null is a value of its own; a run is counted as the nulls it makes.
        if (nulls == 1) serialize(Dynamic());
        if (nulls > 1) {
            spend(ReadBudget::nulls(nulls));
            buf += 'u' + lang::num::formatInt(static_cast<int>(nulls));
        }
        nulls = 0;
    };
    for (const Dynamic& item : items) {
        if (item.isNull()) {
            ++nulls;
            continue;
        }
        flushNulls();
        serialize(item);
    }
    // Nulls at the end need this flush before the closing letter, or the array would read back
    // shorter.
    flushNulls();
    buf += 'h';
}

void Serializer::serializeBytes(const lang::DynamicBytes& bytes) {
    // The bits divided by six, rounded up, with no padding characters: 1 byte takes 2 characters,
    // 2 take 3 and 3 take 4.
    size_t count = (bytes.size() * 8 + 5) / 6;
    spend(bytes.size());
    std::string head = 's' + lang::num::formatInt(static_cast<int>(count)) + ':';
    reserveText(head.size() + count);
    buf += head;
    size_t i = 0, n = bytes.size();
    // Three bytes become four groups of six bits: 1, 2, 3 give the values 0, 16, 8, 3, written as
    // "s4:AQID".
    for (; i + 2 < n; i += 3) {
        unsigned b1 = bytes[i], b2 = bytes[i + 1], b3 = bytes[i + 2];
        buf += BASE64[b1 >> 2];
        buf += BASE64[((b1 << 4) | (b2 >> 4)) & 63];
        buf += BASE64[((b2 << 2) | (b3 >> 6)) & 63];
        buf += BASE64[b3 & 63];
    }
    // The last one or two bytes are filled up with zero bits on the right; a single byte 1 gives
    // "AQ".
    if (n - i == 2) {
        unsigned b1 = bytes[i], b2 = bytes[i + 1];
        buf += BASE64[b1 >> 2];
        buf += BASE64[((b1 << 4) | (b2 >> 4)) & 63];
        buf += BASE64[(b2 << 2) & 63];
    } else if (n - i == 1) {
        unsigned b1 = bytes[i];
        buf += BASE64[b1 >> 2];
        buf += BASE64[(b1 << 4) & 63];
    }
}

void Serializer::serializeInstance(const Dynamic& value) {
    const auto&        object = value.instance();
    const lang::Class* type = lang::Class::ofInstance(*object);
    // Without a registered name the reader could never know the class; an instance inside itself would never end.
    bool inside = std::find(openInstances.begin(), openInstances.end(), object.get()) != openInstances.end();
    // Tested before the cache, because an instance still being written is already entered there
    // and would otherwise come out as a reference to itself.
    if (!type || inside) throw lang::Error("Cannot serialize " + value.toString());
    if (findCached(value) >= 0) {
        serializeRef(value);
        return;
    }
    auto* custom = dynamic_cast<const ISerializable*>(object.get());
    buf += custom ? 'C' : 'c';
    serializeString(type->name());
    // After the name and before the contents, as the reader does it: the weight leaves the name
    // out, and instances inside get higher numbers.
    enterCache(value);
    size_t entry = cache.size() - 1, start = startNumbered();
    openInstances.push_back(object.get());
    if (custom) {
        // The instance writes through this same writer, so its values share the numbering, the
        // budget and the depth.
        custom->wqSerialize(*this);
    } else {
        serializeInstanceFields(*object);
    }
    openInstances.pop_back();
    buf += 'g';
    settleNumbered(entry, start);
}

void Serializer::serializeInstanceFields(lang::ObjectBase& object) {
    const lang::PropertyTable* table = object.propertyTable();
    // An instance without a table is written as its name alone, directly followed by the closing
    // "g".
    if (!table) return;
    for (const std::string& name : table->names()) {
        // Unlike serializeFields this spends nothing per entry, as the reader passes the values to
        // the object and builds no map.
        serializeString(name);
        serialize(lang::PropertyTable::read(&object, name));
    }
}

void Serializer::serializeEnumValue(const Dynamic& value) {
    if (findCached(value) >= 0) {
        serializeRef(value);
        return;
    }
    // Taken before the name, unlike for instances, so a reference to an enum value also pays for
    // its name and constructor.
    size_t           start = budget.spent();
    Dynamic::EnumRef ref = value.enumValue();
    buf += useEnumIndex ? 'j' : 'w';
    serializeString(ref.type->name());
    if (useEnumIndex) {
        buf += ':' + lang::num::formatInt(ref.index);
    } else {
        serializeString(ref.type->constructors()[ref.index]);
    }
    const lang::DynamicArray& arguments = value.enumArguments();
    // The count tells the reader where the value ends, as there is no closing letter: Color.Red
    // without arguments is "wy5:Colory3:Red:0".
    buf += ':' + lang::num::formatInt(static_cast<int>(arguments.size()));
    for (const Dynamic& argument : arguments) serialize(argument);
    // After its arguments, as the reader numbers them.
    enterCache(value);
    spend(ReadBudget::NUMBERED);
    settleNumbered(cache.size() - 1, start);
}

}  // namespace tamsk
