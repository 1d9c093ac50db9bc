#include "lang/Num.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "lang/Error.h"

namespace lang::num {

int toInt(double value) {
    if (std::isnan(value)) return INT32_MIN;
    double truncated = std::trunc(value);
    // Beyond 64 bits the low 32 bits are all zero for any double of that size.
    if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0) return 0;
    auto wide = static_cast<int64_t>(truncated);
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

double round(double value) {
    return std::floor(value + 0.5);
}

int roundInt(double value) {
    return toInt(round(value));
}

int floorInt(double value) {
    return toInt(std::floor(value));
}

int ceilInt(double value) {
    return toInt(std::ceil(value));
}

int mod(int dividend, int divisor) {
    if (divisor == 0) throw Error("Mod by 0 Error.");
    if (divisor == -1) return 0;
    return dividend % divisor;
}

std::string formatFloat(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string formatInt(int value) {
    return std::to_string(value);
}

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Whether a decimal number the converter found out of range lies past the largest double rather than below the
/// smallest: written as 0.d... times ten to a power, that power is positive only then. The digits and the exponent
/// both count, so 1000...0e-5 with 400 zeros is large and 0.000...1e5 with 400 zeros is small.
bool pastLargest(std::string_view number) {
    int64_t power = 0;
    bool    point = false, significant = false;
    size_t  i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            point = true;
            continue;
        }
        significant = significant || number[i] != '0';
        if (significant && !point) ++power;
        if (!significant && point) --power;
    }
    bool negativeExponent = i + 1 < number.size() && number[i + 1] == '-';
    if (i + 1 < number.size() && (number[i + 1] == '-' || number[i + 1] == '+')) ++i;
    // Far beyond any double either way; the cap only keeps the sum from overflowing.
    constexpr int64_t CAP = int64_t(1) << 48;
    int64_t           exponent = 0;
    for (++i; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), CAP);
    return power + (negativeExponent ? -exponent : exponent) > 0;
}

}  // namespace

std::optional<int> parseInt(std::string_view text) {
    size_t   i = 0;
    uint32_t value = 0;
    bool     digits = false;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        for (i = 2; i < text.size() && hexDigit(text[i]) >= 0; ++i, digits = true) {
            value = value * 16 + static_cast<uint32_t>(hexDigit(text[i]));
        }
        return digits ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
    }
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    if (!digits) return std::nullopt;
    return static_cast<int>(negative ? 0u - value : value);
}

double parseFloat(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Only digits or a point may start the number: "inf" and "nan" are no numbers here.
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return std::nan("");
    const char* first = text.data() + i;
    double      value = 0;
    auto        result = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return std::nan("");
    // Out of range the converter leaves the value alone; the nearest double is infinity past the largest and zero
    // below the smallest.
    if (result.ec == std::errc::result_out_of_range) {
        bool large = pastLargest(std::string_view(first, static_cast<size_t>(result.ptr - first)));
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace lang::num
