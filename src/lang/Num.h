#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lang::num {

/// Truncates toward zero; out of range keeps the low 32 bits of the 64-bit truncation; NaN gives INT32_MIN.
int toInt(double value);
/// floor(value + 0.5) converted with toInt.
int roundInt(double value);
int floorInt(double value);
int ceilInt(double value);
/// floor(value + 0.5) as a double, the engine's rounding rule.
double round(double value);

/// Integer remainder with the sign of the dividend; throws "Mod by 0 Error." for a zero divisor.
int mod(int dividend, int divisor);

/// Wrapping 32-bit arithmetic, done in uint32_t.
inline int addWrap(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int subWrap(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int mulWrap(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

/// "%.15g" without locale: at most 15 significant digits, no trailing zeros, 1.0 as "1".
std::string formatFloat(double value);
/// Decimal text of an integer.
std::string formatInt(int value);

/// The integer at the start of `text`: after "0x" or "0X" hexadecimal digits, otherwise optional white space, an
/// optional sign and decimal digits; reading stops at the first other character and wraps in 32 bits. Empty when
/// no digit is read.
std::optional<int> parseInt(std::string_view text);
/// The decimal number at the start of `text` (after white space): optional sign, fraction and exponent; the rest
/// is ignored. NaN when the text holds no leading number. Past the largest double it is an infinity of its sign,
/// below the smallest a zero of its sign.
double parseFloat(std::string_view text);

}  // namespace lang::num
