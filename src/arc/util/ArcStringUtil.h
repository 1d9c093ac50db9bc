#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/Dynamic.h"

namespace dais {
class BitmapData;
}

namespace lang {
class Class;
class Enum;
class Object;
}  // namespace lang

namespace arc {

class LabelValuePair;

/// Text functions of the engine: debug texts, names, number and time formats, CSV, URL parts, small edits.
/// Numbers are written "%.15g" without locale.
class ArcStringUtil {
public:
    // formatting
    /// |end - start| / 1000 followed by "s": 1500 ms gives "1.5s".
    static std::string formatTicks(int startTicks, int endTicks);
    /// "m:ss", with hundredths "m:ss.hh" (truncated, not rounded).
    static std::string formatTime(double seconds, bool showMS = false);
    /// Elements joined by ", "; empty for null or empty.
    static std::string formatArray(const lang::DynamicArray* array);
    /// The keys joined by ", " (values are not written).
    static std::string formatStringMap(const lang::DynamicMap<std::string>& map);
    /// "1,234,567.89"; other style "1.234.567,89".
    static std::string formatMoney(double amount, bool showDecimal = true, bool englishStyle = true);
    /// "1.5kB", "100Bytes"; units up to PB.
    static std::string formatBytes(double bytes, int precision = 2);
    static std::string filterDigits(const std::string& input);
    /// Wraps in font, then bold, italic and underline tags; a missing colour is "FFFFFF".
    static std::string htmlFormat(const std::string& text, int size = 12,
                                  const std::optional<std::string>& color = std::string("FFFFFF"), bool bold = false,
                                  bool italic = false, bool underlined = false);

    // names
    /// "::" becomes "."; simple keeps the part after the last dot.
    static std::optional<std::string> formatPackage(const std::optional<std::string>& name, bool simple = false);
    /// Null for null or an unregistered class.
    static std::optional<std::string> getClassName(const lang::Class* type, bool simple = false);
    static std::optional<std::string> getClassName(const lang::Object* object, bool simple = false);
    static std::optional<std::string> getEnumName(const lang::Enum* type, bool simple = false);
    /// An enum value or enum type; null for anything else.
    static std::optional<std::string> getEnumName(const lang::Dynamic& value, bool simple = false);
    static bool sameClassName(const lang::Object* first, const lang::Object* second, bool simple = true);

    // URLs
    /// The host of a URL, URL-decoded and lower-cased; empty when there is none.
    static std::string getHost(const std::string& url);
    /// The last two labels of the host; empty for localhost and numeric hosts.
    static std::string getDomain(const std::string& url);

    // lists and CSV
    /// Comma-separated integers (decimal or 0x hexadecimal); null for null or empty text.
    static std::optional<std::vector<int>> toIntArray(const std::optional<std::string>& data);
    /// Comma-separated floats; a piece with no number gives NaN; null for null or empty text.
    static std::optional<std::vector<double>> toFloatArray(const std::optional<std::string>& data);
    /// Rows of width values: ", " between values, "\n" between rows; invert swaps 0 and 1.
    static std::string arrayToCSV(const std::vector<int>& data, int width, bool invert = false);
    /// The CSV of a picture given by its size and a pixel reader (ARGB): black gives 1, others 0 (swapped by invert),
    /// or the index in colors (masked to 24 bits in place, -1 when absent); scale repeats each pixel in a block.
    static std::string pixelsToCSV(int width, int height, const std::function<uint32_t(int, int)>& pixel,
                                   bool invert = false, int scale = 1, std::vector<uint32_t>* colors = nullptr);
    /// `pixelsToCSV` of a bitmap; an empty text for a null bitmap.
    static std::string bitmapToCSV(const std::shared_ptr<dais::BitmapData>& bitmap, bool invert = false, int scale = 1,
                                   std::vector<uint32_t>* colors = nullptr);
    /// `bitmapToCSV` of the bitmap of an image asset; an empty text when the library has no such image.
    static std::string imageToCSV(const std::string& assetId, bool invert = false, int scale = 1,
                                  std::vector<uint32_t>* colors = nullptr);
    /// `bitmapToCSV` of the bitmap shown by a new instance of an image class (a `dais::Bitmap`).
    static std::string imageToCSV(const lang::Class& imageClass, bool invert = false, int scale = 1,
                                  std::vector<uint32_t>* colors = nullptr);

    // debug text
    /// "(x: 1.235 | y: 2)"; numbers rounded to the debugger's `precision`; every pair goes back to its pool.
    static std::string getDebugString(const std::vector<std::shared_ptr<LabelValuePair>>& pairs);

    // edits
    static bool        contains(const std::string& text, const std::string& part);
    static std::string remove(const std::string& text, const std::string& part);
    /// An index outside the text is clamped to it.
    static std::string insert(const std::string& text, int index, const std::string& insertion);
    /// Case-insensitive, in place; returns the same list.
    static std::vector<std::string>& sortAlphabetically(std::vector<std::string>& list);
    static bool isNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
};
}  // namespace arc
