#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace arc {

/// The engine's debug text of label/value pairs, "(x: 1 | y: 2)": numbers rounded to the debugger's precision
/// and written as "%.15g" writes them.
class ArcDebugText {
public:
    using Pair = std::pair<std::string_view, std::string>;

    /// Decimals to which every debug text (this one, `ArcStringUtil::getDebugString` and the value types'
    /// toString) rounds numbers; the debugger front end's `precision` reads and writes it.
    static int get_precision() { return precision; }
    static int set_precision(int value) { return precision = value; }

    /// "(" + "label: value" pairs joined by " | " + ")".
    static std::string of(std::initializer_list<Pair> pairs);
    /// A number rounded to the debugger's precision, as text.
    static std::string number(double value);
    /// Booleans as "true"/"false", numbers (colours too) rounded, pointers through their toString ("null" for
    /// none), anything else through its toString.
    template <class T>
    static std::string value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
            return number(static_cast<double>(v));
        } else if constexpr (std::is_pointer_v<T>) {
            return v != nullptr ? v->toString() : "null";
        } else if constexpr (std::is_convertible_v<T, int>) {
            return number(static_cast<int>(v));
        } else {
            return v.toString();
        }
    }

private:
    // A setting a program may change at run time; read at each use.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline int precision = 3;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace arc
