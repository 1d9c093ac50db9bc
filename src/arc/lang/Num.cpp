/*
 * Converts and formats numbers with fixed results for halves, overflow and NaN.
 */
#include "arc/lang/Num.h"

#include <charconv>
#include <cmath>

#include "arc/lang/Error.h"

namespace arc::num {

// Cuts toward zero and keeps the low 32 bits, so 4294967301 gives 5 and 2147483648 gives
// -2147483648.
int toInt(double value) {
    if (std::isnan(value)) return INT32_MIN;
    double truncated = std::trunc(value);
    // Beyond 64 bits the low 32 bits are all zero for any double of that size.
    if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0) return 0;
    auto wide = static_cast<int64_t>(truncated);
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

double round(double value) {
    // Halves go up: 2.5 gives 3 and -2.5 gives -2.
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
    // The remainder is 0 anyway, and the smallest int divided by -1 would overflow.
    if (divisor == -1) return 0;
    return dividend % divisor;
}

std::string formatFloat(double value) {
    char buffer[64];
    // At most 15 significant digits, so 0.1 + 0.2 prints as 0.3. No terminator is written, hence
    // the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string formatInt(int value) {
    return std::to_string(value);
}

}  // namespace arc::num
