#pragma once

#include <memory>

#include "dais/display/BitmapData.h"

namespace arc {

/// The built-in image of that resource name, decoded; null when the build holds no such image.
std::shared_ptr<dais::BitmapData> decodeEmbedded(const char* resource);

/// A bitmap class bound to one image built into the program: made with any size (the arguments are ignored), it
/// holds that image. An image missing from the build gives a 1 x 1 transparent bitmap.
template <const char* Resource>
class EmbeddedBitmap : public dais::BitmapData {
protected:
    friend struct lang::MakeAccess;
    void construct(int = 0, int = 0) {
        auto image = decodeEmbedded(Resource);
        if (!image) {
            BitmapData::construct(1, 1, true, 0);
            return;
        }
        BitmapData::construct(image->get_width(), image->get_height(), true, 0);
        setVector(get_rect(), image->pixels());
    }
};

inline constexpr char GRAPHIC_LOGO_LIGHT[] = "__ASSET__:bitmap_arc_system__ArcPreloader_GraphicLogoLight";
inline constexpr char GRAPHIC_LOGO_CORNERS[] = "__ASSET__:bitmap_arc_system__ArcPreloader_GraphicLogoCorners";
inline constexpr char GRAPHIC_LOGO[] = "__ASSET__:bitmap_arc_system_GraphicLogo";
inline constexpr char GRAPHIC_VIRTUAL_INPUT[] = "__ASSET__:bitmap_arc_system_GraphicVirtualInput";

/// The glow behind the loading screen's logo: 64 x 64 of 0x006EA1, opaque at the centre.
class GraphicLogoLight : public EmbeddedBitmap<GRAPHIC_LOGO_LIGHT> {
public:
    static constexpr const char* CLASS_NAME = "arc.system._ArcPreloader.GraphicLogoLight";
};

/// The loading screen's vignette: 64 x 64 black, clear in the middle, darkest in the corners.
class GraphicLogoCorners : public EmbeddedBitmap<GRAPHIC_LOGO_CORNERS> {
public:
    static constexpr const char* CLASS_NAME = "arc.system._ArcPreloader.GraphicLogoCorners";
};

/// The engine logo as a 100 x 100 image.
class GraphicLogo : public EmbeddedBitmap<GRAPHIC_LOGO> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.GraphicLogo";
};

/// The 399 x 183 sheet of on-screen gamepad controls.
class GraphicVirtualInput : public EmbeddedBitmap<GRAPHIC_VIRTUAL_INPUT> {
public:
    static constexpr const char* CLASS_NAME = "arc.system.GraphicVirtualInput";
};

}  // namespace arc
