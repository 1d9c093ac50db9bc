/*
 * Turns values into display text and text into values: times, money, byte sizes, class names,
 * hosts, number lists and tile maps. The image functions form a chain: imageToCSV obtains a
 * bitmap, bitmapToCSV wraps its pixels in a function, and pixelsToCSV makes numbers that joinRows
 * lays out, as it does for arrayToCSV. getDomain works on the result of getHost, and both match
 * through firstGroup. Some arguments are changed: pixelsToCSV masks its colour list,
 * sortAlphabetically reorders its list and getDebugString puts its pairs back.
 */
#include "arc/util/ArcStringUtil.h"

// Has to come before the include, since pcre2.h uses it to pick the 8-bit functions that fit
// std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "arc/math/ArcDebugText.h"
#include "arc/math/ArcMath.h"
#include "arc/util/LabelValuePair.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/utils/Assets.h"
#include "lang/Class.h"
#include "lang/Enum.h"
#include "lang/Num.h"
#include "lang/Strings.h"

namespace arc {
namespace {

// The unsigned char parameter keeps bytes above 127 from reaching tolower as negative numbers,
// which would be undefined behaviour.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Turns "+" into a space and "%41" into "A". An incomplete or invalid escape, such as "%4" or
// "%zz", is kept as it stands.
std::string urlDecode(const std::string& text) {
    auto hex = [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// The first group of the first match, or nothing when there is no match or the group took no part.
std::optional<std::string> firstGroup(const char* pattern, const std::string& subject) {
    int        error;
    PCRE2_SIZE offset;
    // Matching ignores case, and a pattern that does not compile counts as no match.
    auto* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_CASELESS, &error,
                               &offset, nullptr);
    if (!code) return std::nullopt;
    auto* match = pcre2_match_data_create_from_pattern(code, nullptr);
    int   found = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, match, nullptr);
    std::optional<std::string> group;
    // pcre2_match returns one more than the highest group that took part, or a negative number
    // without a match, so 2 is the least that can include group 1. Entries 2 and 3 of the vector
    // are that group's start and end.
    if (found >= 2) {
        PCRE2_SIZE* vector = pcre2_get_ovector_pointer(match);
        if (vector[2] != PCRE2_UNSET) group = subject.substr(vector[2], vector[3] - vector[2]);
    }
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return group;
}

/// Leading white space, a sign, then 0x hexadecimal or decimal digits, wrapping in 32 bits; no digits give 0.
int parseInt(const std::string& piece) {
    size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    // Unsigned, so overflow wraps by definition: "4294967297" gives 1.
    uint32_t value = 0;
    if (i + 1 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X')) {
        for (i += 2; i < piece.size() && std::isxdigit(static_cast<unsigned char>(piece[i])); ++i) {
            value = value * 16 + static_cast<uint32_t>(std::stoi(std::string(1, piece[i]), nullptr, 16));
        }
    } else {
        // Stops at the first character that is not a digit, so "12px" gives 12.
        for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
            value = value * 10 + static_cast<uint32_t>(piece[i] - '0');
        }
    }
    return static_cast<int>(negative ? 0u - value : value);
}

using lang::strings::split;

// Separates columns with a comma and a space, and rows with a line break. Cells past the end of
// the values are written as 0: three values at width 2 and 2 rows fill the last cell with 0.
std::string joinRows(const std::vector<int>& values, int width, size_t rows) {
    std::string text;
    for (size_t row = 0; row < rows; ++row) {
        for (int column = 0; column < width; ++column) {
            size_t index = row * static_cast<size_t>(width) + static_cast<size_t>(column);
            if (row > 0 && column == 0) text += "\n";
            if (column > 0) text += ", ";
            text += lang::num::formatInt(index < values.size() ? values[index] : 0);
        }
    }
    return text;
}

}  // namespace

std::string ArcStringUtil::formatTicks(int startTicks, int endTicks) {
    // Both ticks become doubles before the subtraction, so distant values cannot overflow int; the
    // order of the two does not matter. Ticks 1500 and 4000 are 2.5 seconds apart.
    double elapsed = std::abs(static_cast<double>(endTicks) - static_cast<double>(startTicks)) / 1000.0;
    return lang::num::formatFloat(elapsed) + "s";
}

// Minutes are not carried into hours: 3725 seconds give "62:05". With showMS hundredths follow, so
// 125.5 gives "2:05.50".
std::string ArcStringUtil::formatTime(double seconds, bool showMS) {
    std::string text = lang::num::formatInt(lang::num::toInt(seconds / 60)) + ":";
    int         whole = lang::num::toInt(seconds) % 60;
    if (whole < 10) text += "0";
    text += lang::num::formatInt(whole);
    if (showMS) {
        text += ".";
        int hundredths = lang::num::toInt((seconds - lang::num::toInt(seconds)) * 100);
        if (hundredths < 10) text += "0";
        text += lang::num::formatInt(hundredths);
    }
    return text;
}

std::string ArcStringUtil::formatArray(const lang::DynamicArray* array) {
    if (!array || array->empty()) return "";
    std::string text;
    for (size_t i = 0; i < array->size(); ++i) text += (i ? ", " : "") + (*array)[i].toString();
    return text;
}

std::string ArcStringUtil::formatStringMap(const lang::DynamicMap<std::string>& map) {
    std::string text;
    // Only the keys are written; the values are left out.
    for (const auto& [key, value] : map) text += key + ", ";
    // The length check keeps the unsigned subtraction from wrapping for an empty map.
    return text.substr(0, text.size() >= 2 ? text.size() - 2 : 0);
}

// Builds the text from the right in groups of three digits. 1005.5 first yields group 5 with rest
// 1, padded to "005", then group 1, giving "1,005.50" in English style with decimals and
// "1.005,50" otherwise.
std::string ArcStringUtil::formatMoney(double amount, bool showDecimal, bool englishStyle) {
    bool        negative = amount < 0;
    double      absolute = std::abs(amount);
    double      whole = std::floor(absolute);
    std::string text, separator;
    while (whole > 0) {
        // Still empty for the rightmost group, so no separator ends up at the end of the number.
        if (!text.empty() && separator.empty()) separator = englishStyle ? ',' : '.';
        double      group = whole - 1000 * std::floor(whole / 1000);
        double      rest = std::floor(whole / 1000);
        std::string zeros;
        // Only a group with more digits to its left is padded; the leading group keeps its natural
        // length.
        if (rest > 0) {
            if (group < 100) zeros += "0";
            if (group < 10) zeros += "0";
        }
        text = zeros + lang::num::formatFloat(group) + separator + text;
        whole = rest;
    }
    // Amounts below 1 skip the loop, so their zero comes from here.
    if (text.empty()) text = "0";
    if (showDecimal) {
        // Cents are cut off, not rounded: 0.999 gives 99.
        double cents = std::floor(absolute * 100) - 100 * std::floor(absolute);
        text += englishStyle ? "." : ",";
        if (cents < 10) text += "0";
        text += lang::num::formatFloat(cents);
    }
    return negative ? "-" + text : text;
}

std::string ArcStringUtil::formatBytes(double bytes, int precision) {
    static const char* units[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
    int                unit = 0;
    // Stops at the last unit, so larger sizes stay in PB with a growing number. 1536 bytes take
    // one step and become 1.5 kB.
    while (bytes >= 1024 && unit < 5) {
        bytes *= 1.0 / 1024;
        ++unit;
    }
    return lang::num::formatFloat(ArcMath::roundDecimal(bytes, precision)) + units[unit];
}

std::string ArcStringUtil::filterDigits(const std::string& input) {
    std::string digits;
    for (char c : input) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

// Each tag is added at both ends at once, so they nest correctly: underline outermost, then
// italic, bold and font. The colour is given without its leading hash sign, and white is used when
// there is none.
std::string ArcStringUtil::htmlFormat(const std::string& text, int size, const std::optional<std::string>& color,
                                      bool bold, bool italic, bool underlined) {
    std::string prefix = "<font size='" + lang::num::formatInt(size) + "' color='#" + color.value_or("FFFFFF") + "'>";
    std::string suffix = "</font>";
    if (bold) prefix = "<b>" + prefix, suffix += "</b>";
    if (italic) prefix = "<i>" + prefix, suffix += "</i>";
    if (underlined) prefix = "<u>" + prefix, suffix += "</u>";
    return prefix + text + suffix;
}

// Rewrites "a.b::C" as "a.b.C"; with `simple` only "C", the part after the last dot, remains.
std::optional<std::string> ArcStringUtil::formatPackage(const std::optional<std::string>& name, bool simple) {
    if (!name) return std::nullopt;
    std::string dotted;
    for (size_t i = 0; i < name->size(); ++i) {
        if (name->compare(i, 2, "::") == 0) {
            dotted += '.';
            // Steps over the second colon; the loop's own increment steps over the first.
            ++i;
        } else {
            dotted += (*name)[i];
        }
    }
    if (simple) {
        auto dot = dotted.rfind('.');
        if (dot != std::string::npos) dotted = dotted.substr(dot + 1);
    }
    return dotted;
}

std::optional<std::string> ArcStringUtil::getClassName(const lang::Class* type, bool simple) {
    if (!type) return std::nullopt;
    return formatPackage(type->name(), simple);
}

std::optional<std::string> ArcStringUtil::getClassName(const lang::Object* object, bool simple) {
    return object ? getClassName(lang::Class::ofInstance(*object), simple) : std::nullopt;
}

std::optional<std::string> ArcStringUtil::getEnumName(const lang::Enum* type, bool simple) {
    if (!type) return std::nullopt;
    return formatPackage(type->name(), simple);
}

// Accepts either a value of an enum or the enum type itself; other kinds give nothing.
std::optional<std::string> ArcStringUtil::getEnumName(const lang::Dynamic& value, bool simple) {
    if (value.kind() == lang::Dynamic::Kind::EnumValue) return getEnumName(value.enumValue().type, simple);
    if (value.kind() == lang::Dynamic::Kind::EnumType) return getEnumName(&value.enumType(), simple);
    return std::nullopt;
}

// Two null objects count as the same, since neither has a name. With `simple`, classes of equal
// name in different packages match as well.
bool ArcStringUtil::sameClassName(const lang::Object* first, const lang::Object* second, bool simple) {
    return getClassName(first, simple) == getClassName(second, simple);
}

// Scheme, user part, host and port are all optional in the pattern, so text without a recognisable
// host still matches but leaves the group unset, which gives an empty text. A host needs at least
// three characters or a bracketed address.
std::string ArcStringUtil::getHost(const std::string& url) {
    auto host = firstGroup(
        "^(?:[a-z][a-z0-9+\\-.]*://"
        ")?(?:[a-z0-9\\-._~%!$&'()*+,;=]+@)?([a-z0-9\\-._~%]{3,}|\\[[a-f0-9:.]+\\])?(?::[0-9]+)?",
        url);
    // Lowered after decoding, because an escape such as "%41" can produce a capital letter.
    return host ? lower(urlDecode(*host)) : "";
}

std::string ArcStringUtil::getDomain(const std::string& url) {
    std::string host = getHost(url);
    // localhost and numeric or bracketed addresses have no domain.
    if (firstGroup("^(localhost|[0-9.]+|\\[[a-f0-9:.]+\\])$", host)) return "";
    // Keeps the last two labels, so "a.b.c" gives "b.c"; a host of one label gives an empty text.
    auto domain = firstGroup("^(?:[a-z0-9\\-]+\\.)*([a-z0-9\\-]+\\.[a-z0-9\\-]+)$", host);
    return domain ? lower(*domain) : "";
}

std::optional<std::vector<int>> ArcStringUtil::toIntArray(const std::optional<std::string>& data) {
    if (isNullOrEmpty(data)) return std::nullopt;
    std::vector<int> values;
    // A piece without leading digits still yields an entry: "5, 0x1F,x" gives 5, 31 and 0.
    for (const auto& piece : split(*data, ',')) values.push_back(parseInt(piece));
    return values;
}

std::optional<std::vector<double>> ArcStringUtil::toFloatArray(const std::optional<std::string>& data) {
    if (isNullOrEmpty(data)) return std::nullopt;
    std::vector<double> values;
    for (const auto& piece : split(*data, ',')) values.push_back(lang::num::parseFloat(piece));
    return values;
}

std::string ArcStringUtil::arrayToCSV(const std::vector<int>& data, int width, bool invert) {
    if (width < 1) return "";
    // Works on a copy, so inverting leaves the caller's values alone.
    std::vector<int> values = data;
    if (invert) {
        // Swaps 0 and 1 only; other numbers pass through unchanged.
        for (int& v : values) v = v == 0 ? 1 : v == 1 ? 0 : v;
    }
    // The integer division leaves out an incomplete last row: 7 values at width 3 give 2 rows.
    return joinRows(values, width, data.size() / static_cast<size_t>(width));
}

std::string ArcStringUtil::pixelsToCSV(int width, int height, const std::function<uint32_t(int, int)>& pixel,
                                       bool invert, int scale, std::vector<uint32_t>* colors) {
    // Also keeps the divisions by scale below away from zero.
    if (scale < 2) scale = 1;
    if (colors) {
        // Pixels are compared without alpha, so the list has to lose its alpha too. This changes
        // the caller's list.
        for (uint32_t& c : *colors) c &= 0xFFFFFF;
    }
    int              scaledWidth = width * scale, scaledHeight = height * scale;
    std::vector<int> values;
    values.reserve(static_cast<size_t>(std::max(0, scaledWidth * scaledHeight)));
    for (int y = 0; y < scaledHeight; ++y) {
        for (int x = 0; x < scaledWidth; ++x) {
            // Repeats every source pixel scale times in both directions: at scale 2, x from 0 to 3
            // reads columns 0, 0, 1, 1.
            uint32_t color = pixel(x / scale, y / scale) & 0xFFFFFF;
            if (colors) {
                auto found = std::find(colors->begin(), colors->end(), color);
                // The position of the colour's first entry in the list, or -1 for a colour not
                // listed; `invert` plays no part here.
                values.push_back(found == colors->end() ? -1 : static_cast<int>(found - colors->begin()));
            } else {
                // Black gives 1 and other colours 0, the reverse with `invert`. Alpha is already
                // masked off, so a transparent pixel stored as 0 counts as black.
                values.push_back((color == 0) != invert ? 1 : 0);
            }
        }
    }
    return scaledWidth > 0 ? joinRows(values, scaledWidth, static_cast<size_t>(std::max(0, scaledHeight))) : "";
}

std::string ArcStringUtil::bitmapToCSV(const std::shared_ptr<dais::BitmapData>& bitmap, bool invert, int scale,
                                       std::vector<uint32_t>* colors) {
    if (!bitmap) return "";
    auto pixel = [&bitmap](int x, int y) { return bitmap->getPixel32(x, y); };
    return pixelsToCSV(bitmap->get_width(), bitmap->get_height(), pixel, invert, scale, colors);
}

std::string ArcStringUtil::imageToCSV(const std::string& assetId, bool invert, int scale,
                                      std::vector<uint32_t>* colors) {
    // An asset that does not exist becomes a null bitmap and so an empty text.
    auto bitmap = dais::Assets::exists(assetId) ? dais::Assets::getBitmapData(assetId) : nullptr;
    return bitmapToCSV(bitmap, invert, scale, colors);
}

std::string ArcStringUtil::imageToCSV(const lang::Class& imageClass, bool invert, int scale,
                                      std::vector<uint32_t>* colors) {
    // The class is instantiated just to reach its bitmap data; without an instance the result is
    // an empty text.
    auto image = imageClass.createAs<dais::Bitmap>();
    return bitmapToCSV(image ? image->get_bitmapData() : nullptr, invert, scale, colors);
}

// Pairs x = 1.5 and y = 2 give "(x: 1.5 | y: 2)", with numbers rounded to the debug precision.
std::string ArcStringUtil::getDebugString(const std::vector<std::shared_ptr<LabelValuePair>>& pairs) {
    std::string text = "(";
    for (const auto& pair : pairs) {
        text += pair->label + ": ";
        lang::Dynamic value = pair->value;
        if (value.isNumber()) value = ArcMath::roundDecimal(value.asFloat(), ArcDebugText::get_precision());
        text += value.toString() + " | ";
        // Label and value are read by now; the caller must not go on using the pair after it is
        // put back.
        pair->put();
    }
    // Cuts the last bar and its space; the loop below takes the space before it. With no pairs the
    // unsigned subtraction wraps to a huge length, so substr keeps the "(" and the result is "()".
    text = text.substr(0, text.size() - 2);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text + ")";
}

// An empty part is contained in every text.
bool ArcStringUtil::contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string ArcStringUtil::remove(const std::string& text, const std::string& part) {
    // An empty part would be found again at the same place forever.
    if (part.empty()) return text;
    std::string result;
    size_t      start = 0;
    // Searches the original text, so a match formed by joining the remains is kept: "aabb" without
    // "ab" gives "ab".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, start)) {
        result.append(text, start, at - start);
        start = at + part.size();
    }
    return result + text.substr(start);
}

std::string ArcStringUtil::insert(const std::string& text, int index, const std::string& insertion) {
    // A negative index inserts at the front, one past the end appends.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(text.size())));
    return text.substr(0, at) + insertion + text.substr(at);
}

std::vector<std::string>& ArcStringUtil::sortAlphabetically(std::vector<std::string>& list) {
    // Stable, so entries that differ only in case keep their order: "b", "A", "a" becomes "A",
    // "a", "b".
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return list;
}

}  // namespace arc
