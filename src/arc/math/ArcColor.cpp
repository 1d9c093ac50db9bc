/*
 * Packs, parses, prints and mixes 32-bit colours. Writes funnel down to the four integer channel
 * setters, which clamp and replace one byte each; the fraction setters round first, and the HSB,
 * HSL and CMYK writes compute red, green and blue fractions and pass them on. No colour model is
 * stored, so changing one component reads the others back from the channels and rebuilds the whole
 * colour. The harmonies and blends take colours by value and build new ones, leaving the caller's
 * colour alone.
 */
#include "arc/math/ArcColor.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <numbers>

#include "arc/math/ArcMath.h"

namespace arc {

namespace {

// PCRE2 objects must go back through the library's own free functions, so the unique_ptrs here
// need these deleters instead of plain delete.
struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Compiled once, on the first call, and kept for the rest of the program; callers borrow the
// pointer and must not free it.
const pcre2_code* hexPattern() {
    static const std::unique_ptr<pcre2_code, CodeDeleter> pattern = [] {
        int        error = 0;
        PCRE2_SIZE offset = 0;
        // Group 2 spans all the digits, while group 3 is the repeated pair and holds just the last
        // one. Three or four pairs mean 6 or 8 digits. The text reaches this pattern already
        // trimmed, so the line break that $ would tolerate at the end cannot occur.
        auto* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>("^(0x|#)(([A-F0-9]{2}){3,4})$"), PCRE2_ZERO_TERMINATED,
                                   PCRE2_CASELESS, &error, &offset, nullptr);
        return std::unique_ptr<pcre2_code, CodeDeleter>(code);
    }();
    return pattern.get();
}

// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return. The test does not
// depend on the locale.
bool isBlank(char ch) {
    return ch == ' ' || (ch >= 9 && ch <= 13);
}

// Text made up of blanks alone ends with begin equal to end and gives an empty string.
std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string upper(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::toupper(ch); });
    return text;
}

/// The hexadecimal digits of a "0x" / "#" colour text, or nothing.
std::optional<std::string> hexDigits(const std::string& text) {
    // Sized from the pattern, so there is an offset pair for the whole match and for each group,
    // which the reads of offsets 4 and 5 rely on.
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(
        pcre2_match_data_create_from_pattern(hexPattern(), nullptr));
    int rc =
        pcre2_match(hexPattern(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match.get(), nullptr);
    // A negative result covers both no match and a matching error; either way the text is treated
    // as not hexadecimal.
    if (rc < 0) return std::nullopt;
    PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match.get());
    // Group n has its start at index 2n and its end at 2n + 1. For "0xFF8000" group 2 runs from 2
    // to 8, giving "FF8000".
    return text.substr(offsets[4], offsets[5] - offsets[4]);
}

// The mask limits the value to two digits, so they and the terminating zero fill the three bytes
// exactly.
std::string hexByte(int value) {
    char buffer[3];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

}  // namespace

// Built on first use and alive until the program ends, so the returned reference stays valid.
const std::vector<std::pair<std::string, ArcColor>>& ArcColor::colorsByName() {
    static const std::vector<std::pair<std::string, ArcColor>> table = {
        {"TRANSPARENT", TRANSPARENT},
        {"WHITE", WHITE},
        {"GRAY", GRAY},
        {"BLACK", BLACK},
        {"GREEN", GREEN},
        {"LIME", LIME},
        {"YELLOW", YELLOW},
        {"ORANGE", ORANGE},
        {"RED", RED},
        {"PURPLE", PURPLE},
        {"BLUE", BLUE},
        {"BROWN", BROWN},
        {"PINK", PINK},
        {"MAGENTA", MAGENTA},
        {"CYAN", CYAN},
    };
    return table;
}

// building

ArcColor ArcColor::fromRGB(int red, int green, int blue, int alpha) {
    ArcColor c;
    return setRGB(c, red, green, blue, alpha);
}

ArcColor ArcColor::fromRGBFloat(double red, double green, double blue, double alpha) {
    ArcColor c;
    return setRGBFloat(c, red, green, blue, alpha);
}

std::optional<ArcColor> ArcColor::fromString(const std::string& text) {
    std::string stripped = trimmed(text);
    if (auto digits = hexDigits(stripped)) {
        // At most 8 hexadecimal digits get here, so the number fits in 32 bits and std::stoul
        // cannot throw.
        ArcColor color(static_cast<int64_t>(std::stoul(*digits, nullptr, 16)));
        // Six digits leave the top byte 0, which would be fully transparent, so alpha is set to
        // opaque. Eight digits keep the alpha they spell, even 00.
        if (digits->size() == 6) set_alphaFloat(color, 1.0);
        return color;
    }
    // Names are tried after the hexadecimal form fails; both sides are upper-cased, so "Red" finds
    // RED.
    std::string name = upper(stripped);
    for (const auto& [key, color] : colorsByName()) {
        if (upper(key) == name) return color;
    }
    return std::nullopt;
}

// channels

int ArcColor::set_red(ArcColor& c, int value) {
    // Clears bits 16 to 23, then puts the clamped value there. With 0xFF102030 and 300 the stored
    // colour is 0xFFFF2030, yet the call returns 300.
    c._value = static_cast<int32_t>((static_cast<uint32_t>(c._value) & 0xFF00FFFF) |
                                    (static_cast<uint32_t>(boundChannel(value)) << 16));
    return value;
}

int ArcColor::set_green(ArcColor& c, int value) {
    c._value = static_cast<int32_t>((static_cast<uint32_t>(c._value) & 0xFFFF00FF) |
                                    (static_cast<uint32_t>(boundChannel(value)) << 8));
    return value;
}

int ArcColor::set_blue(ArcColor& c, int value) {
    c._value = static_cast<int32_t>((static_cast<uint32_t>(c._value) & 0xFFFFFF00) |
                                    static_cast<uint32_t>(boundChannel(value)));
    return value;
}

int ArcColor::set_alpha(ArcColor& c, int value) {
    // The shift is done unsigned because an alpha of 128 or more reaches the sign bit of the
    // stored integer.
    c._value = static_cast<int32_t>((static_cast<uint32_t>(c._value) & 0x00FFFFFF) |
                                    (static_cast<uint32_t>(boundChannel(value)) << 24));
    return value;
}

double ArcColor::set_redFloat(ArcColor& c, double value) {
    // Rounding happens in channelOf: 0.5 * 255 + 0.5 is 128, so half intensity is stored as 128.
    set_red(c, channelOf(value));
    return value;
}

double ArcColor::set_greenFloat(ArcColor& c, double value) {
    set_green(c, channelOf(value));
    return value;
}

double ArcColor::set_blueFloat(ArcColor& c, double value) {
    set_blue(c, channelOf(value));
    return value;
}

double ArcColor::set_alphaFloat(ArcColor& c, double value) {
    set_alpha(c, channelOf(value));
    return value;
}

// Overwrites all four bytes, so nothing of the old colour survives, and returns a copy of the
// changed c.
ArcColor ArcColor::setRGB(ArcColor& c, int red, int green, int blue, int alpha) {
    set_red(c, red);
    set_green(c, green);
    set_blue(c, blue);
    set_alpha(c, alpha);
    return c;
}

ArcColor ArcColor::setRGBFloat(ArcColor& c, double red, double green, double blue, double alpha) {
    set_redFloat(c, red);
    set_greenFloat(c, green);
    set_blueFloat(c, blue);
    set_alphaFloat(c, alpha);
    return c;
}

// text

std::string ArcColor::toHexString(ArcColor c, bool alpha, bool prefix) {
    // ORANGE gives "0xFFFFA500" by default and "FFA500" with both flags off.
    std::string text = prefix ? "0x" : "";
    if (alpha) text += hexByte(get_alpha(c));
    return text + hexByte(get_red(c)) + hexByte(get_green(c)) + hexByte(get_blue(c));
}

std::string ArcColor::toWebString(ArcColor c) {
    return '#' + toHexString(c, false, false);
}

std::string ArcColor::getColorInfo(ArcColor c) {
    auto decimal = [](double value) { return lang::num::formatFloat(ArcMath::roundDecimal(value, 2)); };
    return toHexString(c) + "\nAlpha: " + lang::num::formatInt(get_alpha(c)) +
           " Red: " + lang::num::formatInt(get_red(c)) + " Green: " + lang::num::formatInt(get_green(c)) +
           " Blue: " + lang::num::formatInt(get_blue(c)) + "\nHue: " + decimal(get_hue(c)) +
           " Saturation: " + decimal(get_saturation(c)) + " Brightness: " + decimal(get_brightness(c)) +
           " Lightness: " + decimal(get_lightness(c));
}

// colour models

double ArcColor::get_hue(ArcColor c) {
    // Treats the three channels as axes 120 degrees apart and takes the angle of their sum. Pure
    // green gives atan2(sqrt(3), -1), which is 120 degrees.
    double r = get_redFloat(c), g = get_greenFloat(c), b = get_blueFloat(c);
    double a = std::atan2(std::sqrt(3.0) * (g - b), (r + r) - g - b);
    // Greys have equal channels and so no direction; they report hue 0, the same as red.
    if (a == 0) return 0;
    double hue = (180 / std::numbers::pi) * a;
    // atan2 covers -180 to 180, so the negative half is moved up: blue comes out as -120 and
    // becomes 240.
    return hue < 0 ? hue + 360 : hue;
}

double ArcColor::get_saturation(ArcColor c) {
    return (maxColor(c) - minColor(c)) / get_brightness(c);
}

double ArcColor::maxColor(ArcColor c) {
    return std::max({get_redFloat(c), get_greenFloat(c), get_blueFloat(c)});
}

double ArcColor::minColor(ArcColor c) {
    return std::min({get_redFloat(c), get_greenFloat(c), get_blueFloat(c)});
}

// The other components are read as arguments, before setHSB changes c. On a grey the new hue has
// no effect and is not remembered, since saturation is 0 and only channels are stored.
double ArcColor::set_hue(ArcColor& c, double value) {
    setHSB(c, value, get_saturation(c), get_brightness(c), get_alphaFloat(c));
    return value;
}

double ArcColor::set_saturation(ArcColor& c, double value) {
    setHSB(c, get_hue(c), value, get_brightness(c), get_alphaFloat(c));
    return value;
}

double ArcColor::set_brightness(ArcColor& c, double value) {
    setHSB(c, get_hue(c), get_saturation(c), value, get_alphaFloat(c));
    return value;
}

double ArcColor::set_lightness(ArcColor& c, double value) {
    setHSL(c, get_hue(c), get_saturation(c), value, get_alphaFloat(c));
    return value;
}

// Reads the other three inks and the alpha from the current channels before setCMYK overwrites
// them; the magenta, yellow and black setters work the same way.
double ArcColor::set_cyan(ArcColor& c, double value) {
    setCMYK(c, value, get_magenta(c), get_yellow(c), get_black(c), get_alphaFloat(c));
    return value;
}

double ArcColor::set_magenta(ArcColor& c, double value) {
    setCMYK(c, get_cyan(c), value, get_yellow(c), get_black(c), get_alphaFloat(c));
    return value;
}

double ArcColor::set_yellow(ArcColor& c, double value) {
    setCMYK(c, get_cyan(c), get_magenta(c), value, get_black(c), get_alphaFloat(c));
    return value;
}

double ArcColor::set_black(ArcColor& c, double value) {
    setCMYK(c, get_cyan(c), get_magenta(c), get_yellow(c), value, get_alphaFloat(c));
    return value;
}

// Chroma is the distance between the largest and smallest channel, and the match value is the
// smallest one, so the largest equals the brightness.
ArcColor ArcColor::setHSB(ArcColor& c, double hue, double saturation, double brightness, double alpha) {
    double chroma = brightness * saturation;
    return setHSChromaMatch(c, hue, chroma, brightness - chroma, alpha);
}

// Chroma peaks at lightness 0.5 and falls to 0 at lightness 0 and 1. Subtracting half of it
// centres the largest and smallest channels on the lightness.
ArcColor ArcColor::setHSL(ArcColor& c, double hue, double saturation, double lightness, double alpha) {
    double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    return setHSChromaMatch(c, hue, chroma, lightness - chroma * 0.5, alpha);
}

ArcColor ArcColor::setCMYK(ArcColor& c, double cyan, double magenta, double yellow, double black, double alpha) {
    // Black scales all three channels alike. Magenta 1 with black 0.5 and no other ink gives 0.5,
    // 0, 0.5, stored as 128, 0, 128, which is PURPLE.
    return setRGBFloat(c, (1 - cyan) * (1 - black), (1 - magenta) * (1 - black), (1 - yellow) * (1 - black), alpha);
}

// Splits the hue circle into six 60-degree sectors; in each, one channel is top, one is match and
// the third is mid. Hue 30 with chroma 1 and match 0 gives hD 0.5 and mid 0.5 in sector 0, hence
// 255, 128, 0.
ArcColor ArcColor::setHSChromaMatch(ArcColor& c, double hue, double chroma, double match, double alpha) {
    // Full turns drop out, so 360 is handled as 0; fmod keeps the sign of a negative hue.
    double h = std::fmod(hue, 360);
    double hD = h / 60;
    double mid = chroma * (1 - std::fabs(std::fmod(hD, 2) - 1)) + match;
    double top = chroma + match;
    switch (lang::num::toInt(hD)) {
        case 0:
            return setRGBFloat(c, top, mid, match, alpha);
        case 1:
            return setRGBFloat(c, mid, top, match, alpha);
        case 2:
            return setRGBFloat(c, match, top, mid, alpha);
        case 3:
            return setRGBFloat(c, match, mid, top, alpha);
        case 4:
            return setRGBFloat(c, mid, match, top, alpha);
        case 5:
            return setRGBFloat(c, top, match, mid, alpha);
        default:
            // Not even alpha is written here, so fromHSB and fromHSL then return their fresh
            // colour, 0.
            return c;
    }
}

ArcColor ArcColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
    ArcColor c;
    return setHSB(c, hue, saturation, brightness, alpha);
}

ArcColor ArcColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
    ArcColor c;
    return setHSL(c, hue, saturation, lightness, alpha);
}

ArcColor ArcColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
    ArcColor c;
    return setCMYK(c, cyan, magenta, yellow, black, alpha);
}

// derived colours

ArcColor ArcColor::getDarkened(ArcColor c, double factor) {
    // The factor is held to 0..1, and c is a copy. Red at factor 0.2 goes from lightness 0.5 to
    // 0.4, giving 0xFFCC0000.
    double f = std::min(1.0, std::max(0.0, factor));
    set_lightness(c, get_lightness(c) * (1 - f));
    return c;
}

ArcColor ArcColor::getLightened(ArcColor c, double factor) {
    double f = std::min(1.0, std::max(0.0, factor));
    double lightness = get_lightness(c);
    // Covers the given share of the remaining way to lightness 1. Red at factor 0.2 goes from 0.5
    // to 0.6, giving 0xFFFF3333.
    set_lightness(c, lightness + (1 - lightness) * f);
    return c;
}

ArcColor ArcColor::getInverted(ArcColor c) {
    int      alpha = get_alpha(c);
    ArcColor inverted = fromRGB(255 - get_red(c), 255 - get_green(c), 255 - get_blue(c));
    // fromRGB has just made the colour opaque, so the original alpha is put back: 0x80FF0000
    // becomes 0x8000FFFF.
    set_alpha(inverted, alpha);
    return inverted;
}

ArcColor ArcColor::getComplementHarmony(ArcColor c) {
    return fromHSB(ArcMath::wrap(wholeHue(c) + 180, 0, 350), get_saturation(c), get_brightness(c), get_alphaFloat(c));
}

// The second member lies threshold degrees below the hue and the third as far above it: hue 120
// and threshold 30 give 90 and 150.
HarmonySet ArcColor::getAnalogousHarmony(ArcColor c, int threshold) {
    int    hue = wholeHue(c);
    double s = get_saturation(c), b = get_brightness(c), a = get_alphaFloat(c);
    return {c, fromHSB(ArcMath::wrap(hue - threshold, 0, 350), s, b, a),
            fromHSB(ArcMath::wrap(hue + threshold, 0, 350), s, b, a)};
}

HarmonySet ArcColor::getSplitComplementHarmony(ArcColor c, int threshold) {
    // The two companions sit around the opposite hue instead of c's own: for red, whose opposite
    // is 180, a threshold of 30 gives 150 and 210.
    int    opposite = ArcMath::wrap(wholeHue(c) + 180, 0, 350);
    double s = get_saturation(c), b = get_brightness(c), a = get_alphaFloat(c);
    return {c, fromHSB(ArcMath::wrap(opposite - threshold, 0, 350), s, b, a),
            fromHSB(ArcMath::wrap(opposite + threshold, 0, 350), s, b, a)};
}

TriadicSet ArcColor::getTriadicHarmony(ArcColor c) {
    double   s = get_saturation(c), b = get_brightness(c), a = get_alphaFloat(c);
    ArcColor color2 = fromHSB(ArcMath::wrap(wholeHue(c) + 120, 0, 359), s, b, a);
    // Starts from the hue read back out of color2, whose channels are already rounded to 8 bits,
    // and not from c's hue plus 240.
    ArcColor color3 = fromHSB(ArcMath::wrap(wholeHue(color2) + 120, 0, 359), s, b, a);
    return {c, color2, color3};
}

std::vector<ArcColor> ArcColor::getHSBColorWheel(int alpha) {
    std::vector<ArcColor> wheel;
    wheel.reserve(360);
    for (int i = 0; i < 360; ++i) {
        ArcColor c = fromHSB(i, 1, 1);
        // Set separately because fromHSB takes alpha as a fraction, whereas this one is a channel
        // value from 0 to 255.
        set_alpha(c, alpha);
        wheel.push_back(c);
    }
    return wheel;
}

// blends

ArcColor ArcColor::interpolate(ArcColor color1, ArcColor color2, double factor) {
    // Truncation comes after the start value is added: black to white at 0.5 gives 127.5, stored
    // as 127. A factor outside 0..1 extrapolates, and fromRGB clamps the result.
    auto mix = [factor](int from, int to) { return lang::num::toInt((to - from) * factor + from); };
    return fromRGB(mix(get_red(color1), get_red(color2)), mix(get_green(color1), get_green(color2)),
                   mix(get_blue(color1), get_blue(color2)), mix(get_alpha(color1), get_alpha(color2)));
}

std::vector<ArcColor> ArcColor::gradient(ArcColor color1, ArcColor color2, int steps,
                                         const std::function<double(double)>& ease) {
    std::vector<ArcColor> colors;
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 makes the last colour land on color2: 5 steps give ratios 0, 0.25,
        // 0.5, 0.75 and 1. An ease function may bend these. A count of 0 or less gives an empty
        // list.
        double ratio = static_cast<double>(i) / static_cast<double>(steps - 1);
        colors.push_back(interpolate(color1, color2, ease ? ease(ratio) : ratio));
    }
    return colors;
}

// Both alphas are ignored and the result is opaque. WHITE leaves the other colour's red, green and
// blue as they are; GRAY times GRAY gives 64 in each channel.
ArcColor ArcColor::multiply(ArcColor lhs, ArcColor rhs) {
    return fromRGBFloat(get_redFloat(lhs) * get_redFloat(rhs), get_greenFloat(lhs) * get_greenFloat(rhs),
                        get_blueFloat(lhs) * get_blueFloat(rhs));
}

ArcColor ArcColor::add(ArcColor lhs, ArcColor rhs) {
    return fromRGB(std::min(get_red(lhs) + get_red(rhs), 255), std::min(get_green(lhs) + get_green(rhs), 255),
                   std::min(get_blue(lhs) + get_blue(rhs), 255));
}

ArcColor ArcColor::subtract(ArcColor lhs, ArcColor rhs) {
    // Negative differences are clamped to 0 in the channel setters, so 50 - 80 stores 0. The
    // result is opaque whatever the inputs' alphas, as in add.
    return fromRGB(get_red(lhs) - get_red(rhs), get_green(lhs) - get_green(rhs), get_blue(lhs) - get_blue(rhs));
}

}  // namespace arc
