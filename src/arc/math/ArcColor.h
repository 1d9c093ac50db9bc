#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lang/Num.h"

namespace arc {

struct HarmonySet;
struct TriadicSet;

/// A colour in one 32-bit integer 0xAARRGGBB, signed (opaque colours are negative; white is -1). It converts to and
/// from int without change. All operations are static and take the colour first; setters take it by reference,
/// change it and return the value they were given. Channels are clamped to 0..255, never wrapped.
class ArcColor {
public:
    /// Any integer literal, 0xFFFF0000 included: its low 32 bits become the colour.
    constexpr ArcColor(int64_t value = 0) : _value(static_cast<int32_t>(static_cast<uint32_t>(value))) {}
    constexpr operator int() const { return _value; }

    static const ArcColor TRANSPARENT, WHITE, GRAY, BLACK, GREEN, LIME, YELLOW, ORANGE, RED, PURPLE, BLUE, BROWN, PINK,
        MAGENTA, CYAN;

    /// The 15 named colours by their constant's name, in declaration order.
    static const std::vector<std::pair<std::string, ArcColor>>& colorsByName();

    // building
    static constexpr ArcColor fromInt(int value) { return ArcColor(value); }
    static ArcColor           fromRGB(int red, int green, int blue, int alpha = 255);
    static ArcColor           fromRGBFloat(double red, double green, double blue, double alpha = 1.0);
    /// "#RRGGBB", "0xAARRGGBB" (either prefix, 6 or 8 digits, any case) or a colour name (any case); surrounding
    /// white space is ignored. Nothing for anything else.
    static std::optional<ArcColor> fromString(const std::string& text);

    // channels
    static constexpr int boundChannel(int value) { return value > 255 ? 255 : (value < 0 ? 0 : value); }
    static constexpr int get_red(ArcColor c) { return (c._value >> 16) & 0xFF; }
    static constexpr int get_green(ArcColor c) { return (c._value >> 8) & 0xFF; }
    static constexpr int get_blue(ArcColor c) { return c._value & 0xFF; }
    static constexpr int get_alpha(ArcColor c) { return (c._value >> 24) & 0xFF; }
    static int           set_red(ArcColor& c, int value);
    static int           set_green(ArcColor& c, int value);
    static int           set_blue(ArcColor& c, int value);
    static int           set_alpha(ArcColor& c, int value);
    static double        get_redFloat(ArcColor c) { return get_red(c) / 255.0; }
    static double        get_greenFloat(ArcColor c) { return get_green(c) / 255.0; }
    static double        get_blueFloat(ArcColor c) { return get_blue(c) / 255.0; }
    static double        get_alphaFloat(ArcColor c) { return get_alpha(c) / 255.0; }
    static double        set_redFloat(ArcColor& c, double value);
    static double        set_greenFloat(ArcColor& c, double value);
    static double        set_blueFloat(ArcColor& c, double value);
    static double        set_alphaFloat(ArcColor& c, double value);
    static ArcColor      setRGB(ArcColor& c, int red, int green, int blue, int alpha = 255);
    static ArcColor      setRGBFloat(ArcColor& c, double red, double green, double blue, double alpha = 1.0);
    static constexpr int to24Bit(ArcColor c) { return c._value & 0x00FFFFFF; }

    // text
    /// "0xAARRGGBB" by default; upper-case digits.
    static std::string toHexString(ArcColor c, bool alpha = true, bool prefix = true);
    /// "#RRGGBB".
    static std::string toWebString(ArcColor c);
    /// Three lines: hex text, the channels, and hue, saturation, brightness and lightness to 2 decimals.
    static std::string getColorInfo(ArcColor c);

    // colour models (fractions in [0, 1], hue in degrees [0, 360))
    static double get_hue(ArcColor c);
    /// (max - min) / max; NaN for black and every colour with red, green and blue all 0.
    static double   get_saturation(ArcColor c);
    static double   get_brightness(ArcColor c) { return maxColor(c); }
    static double   get_lightness(ArcColor c) { return (maxColor(c) + minColor(c)) * 0.5; }
    static double   get_cyan(ArcColor c) { return (1 - get_redFloat(c) - get_black(c)) / get_brightness(c); }
    static double   get_magenta(ArcColor c) { return (1 - get_greenFloat(c) - get_black(c)) / get_brightness(c); }
    static double   get_yellow(ArcColor c) { return (1 - get_blueFloat(c) - get_black(c)) / get_brightness(c); }
    static double   get_black(ArcColor c) { return 1 - get_brightness(c); }
    static double   set_hue(ArcColor& c, double value);
    static double   set_saturation(ArcColor& c, double value);
    static double   set_brightness(ArcColor& c, double value);
    static double   set_lightness(ArcColor& c, double value);
    static double   set_cyan(ArcColor& c, double value);
    static double   set_magenta(ArcColor& c, double value);
    static double   set_yellow(ArcColor& c, double value);
    static double   set_black(ArcColor& c, double value);
    static double   maxColor(ArcColor c);
    static double   minColor(ArcColor c);
    static ArcColor setHSB(ArcColor& c, double hue, double saturation, double brightness, double alpha);
    static ArcColor setHSL(ArcColor& c, double hue, double saturation, double lightness, double alpha);
    static ArcColor setCMYK(ArcColor& c, double cyan, double magenta, double yellow, double black, double alpha = 1.0);
    /// The core of the HSB and HSL writes; a hue whose remainder by 360 is -60 or less, or NaN, writes nothing.
    static ArcColor setHSChromaMatch(ArcColor& c, double hue, double chroma, double match, double alpha);
    static ArcColor fromHSB(double hue, double saturation, double brightness, double alpha = 1.0);
    static ArcColor fromHSL(double hue, double saturation, double lightness, double alpha = 1.0);
    static ArcColor fromCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1.0);

    // derived colours
    static ArcColor   getDarkened(ArcColor c, double factor = 0.2);
    static ArcColor   getLightened(ArcColor c, double factor = 0.2);
    static ArcColor   getInverted(ArcColor c);
    static ArcColor   getComplementHarmony(ArcColor c);
    static HarmonySet getAnalogousHarmony(ArcColor c, int threshold = 30);
    static HarmonySet getSplitComplementHarmony(ArcColor c, int threshold = 30);
    static TriadicSet getTriadicHarmony(ArcColor c);
    /// 360 colours, entry i of hue i at full saturation and brightness, with the given alpha (clamped).
    static std::vector<ArcColor> getHSBColorWheel(int alpha = 255);

    // blends
    /// Channel-wise (c2 - c1) * factor + c1, truncated and clamped; allocates nothing.
    static ArcColor              interpolate(ArcColor color1, ArcColor color2, double factor = 0.5);
    static std::vector<ArcColor> gradient(ArcColor color1, ArcColor color2, int steps,
                                          const std::function<double(double)>& ease = nullptr);
    static ArcColor              multiply(ArcColor lhs, ArcColor rhs);
    static ArcColor              add(ArcColor lhs, ArcColor rhs);
    static ArcColor              subtract(ArcColor lhs, ArcColor rhs);

private:
    /// floor(v * 255 + 0.5) as an int, clamped: halves go up, NaN gives 0.
    static int channelOf(double fraction) { return boundChannel(lang::num::toInt(std::floor(fraction * 255.0 + 0.5))); }
    /// The hue truncated to whole degrees, as the harmonies use it.
    static int wholeHue(ArcColor c) { return lang::num::toInt(get_hue(c)); }

    int32_t _value;
};

inline constexpr ArcColor ArcColor::TRANSPARENT{0x00000000};
inline constexpr ArcColor ArcColor::WHITE{0xFFFFFFFF};
inline constexpr ArcColor ArcColor::GRAY{0xFF808080};
inline constexpr ArcColor ArcColor::BLACK{0xFF000000};
inline constexpr ArcColor ArcColor::GREEN{0xFF008000};
inline constexpr ArcColor ArcColor::LIME{0xFF00FF00};
inline constexpr ArcColor ArcColor::YELLOW{0xFFFFFF00};
inline constexpr ArcColor ArcColor::ORANGE{0xFFFFA500};
inline constexpr ArcColor ArcColor::RED{0xFFFF0000};
inline constexpr ArcColor ArcColor::PURPLE{0xFF800080};
inline constexpr ArcColor ArcColor::BLUE{0xFF0000FF};
inline constexpr ArcColor ArcColor::BROWN{0xFF8B4513};
inline constexpr ArcColor ArcColor::PINK{0xFFFFC0CB};
inline constexpr ArcColor ArcColor::MAGENTA{0xFFFF00FF};
inline constexpr ArcColor ArcColor::CYAN{0xFF00FFFF};

/// Result of the analogous and split-complement harmonies.
struct HarmonySet {
    ArcColor original;
    ArcColor warmer;
    ArcColor colder;
};

/// Result of the triadic harmony.
struct TriadicSet {
    ArcColor color1;
    ArcColor color2;
    ArcColor color3;
};

}  // namespace arc
