/*
 * Joins ready-made label and value strings into debug text, and separately rounds a number into
 * such a string.
 */
#include "arc/math/ArcDebugText.h"

#include "arc/math/ArcMath.h"
#include "lang/Num.h"

namespace arc {

std::string ArcDebugText::of(std::initializer_list<Pair> pairs) {
    std::string text = "(";
    bool        first = true;
    for (const auto& [label, value] : pairs) {
        // The separator goes before every pair but the first; no pairs give "()".
        if (!first) text += " | ";
        first = false;
        text.append(label);
        text += ": ";
        text += value;
    }
    return text + ")";
}

std::string ArcDebugText::number(double value) {
    return lang::num::formatFloat(ArcMath::roundDecimal(value, precision));
}

}  // namespace arc
