#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/group/ArcTypedGroup.h"
#include "lang/Dynamic.h"

namespace lang {
class Enum;
class Object;
}  // namespace lang

namespace arc {
class ArcObject;
class ArcPoint;
class ArcSprite;
}  // namespace arc
namespace dais {
class BitmapData;
}

namespace game::entities::virtual_ {
class QuvSprite;
}

namespace game::helpers {

class Fragment;

/// The game's small static utilities: numbers and time strings, arrays and groups, position tests between two
/// boxes, separation with one side held still, a tiled strip bitmap, camera shakes and class names. A box is an
/// object's hitbox: right edge x + width, bottom edge y + height.
class QUV {
public:
    static constexpr const char* CLASS_NAME = "helpers.QUV";
    QUV() = delete;

    static constexpr int UP = 1;
    static constexpr int RIGHT = 2;
    static constexpr int DOWN = 3;
    static constexpr int LEFT = 4;

    // numbers; nearest(v) is floor(v + 0.5), so halves go up
    /// Moves start toward target by step without passing it.
    static double approach(double start, double target, double step);
    /// min when min > max.
    static double clamp(double value, double min, double max);
    /// Scales the point to length 1 in place; (0, 0) stays. Returns the point.
    static arc::ArcPoint* normalize(arc::ArcPoint* point);
    static int            roundTo(int value, int step);
    static double         roundFloatTo(double value, double step);
    /// A random multiple of step near a random integer in [min, max].
    static int getRandomRoundedTo(int min, int max, int step);
    /// -1, 0 or 1 (NaN gives 1).
    static int sign(double value);
    static int maxInt(int a, int b) { return b >= a ? b : a; }
    static int minInt(int a, int b) { return a >= b ? b : a; }

    /// Seconds of "m:s", or "h:m:s:..." with four parts or more; parts are read from their leading digits.
    static double timestringToFloat(const std::string& text);

    // arrays and groups
    template <class T>
    static void clear(std::vector<T>& array) {
        array.clear();
    }
    /// Destroys every member, then empties the group.
    template <class T>
    static void clearGroup(arc::ArcTypedGroup<T>& group) {
        if (group.members) {
            for (const auto& member : *group.members) {
                if (member) member->destroy();
            }
        }
        group.clear();
    }
    /// Moves every member of source into target (with target's rules), then empties source.
    template <class T>
    static void cutGroup(arc::ArcTypedGroup<T>& source, arc::ArcTypedGroup<T>& target) {
        if (source.members) {
            for (const auto& member : *source.members) {
                if (auto typed = std::dynamic_pointer_cast<T>(member)) target.add(typed);
            }
        }
        source.clear();
    }
    /// Null for an empty array.
    static lang::Dynamic getRandomFromArray(const lang::DynamicArray& array);
    /// One of the enum's values, picked at random; null for a null enum.
    static lang::Dynamic getRandomEnum(const lang::Enum* type);

    // position tests between two boxes
    /// a's left or right edge strictly inside b's horizontal span.
    static bool isWithinX(arc::ArcObject& a, arc::ArcObject& b);
    static bool isAbove(arc::ArcObject& a, arc::ArcObject& b, double tolerance = 5);
    /// a's bottom within the tolerance of b's top (ends included), and `isWithinX`.
    static bool isOn(arc::ArcObject& a, arc::ArcObject& b, double tolerance = 2);
    /// a's bottom more than 1 pixel above b's top, and `isWithinX`; the tolerance has no effect.
    static bool isOver(arc::ArcObject& a, arc::ArcObject& b, double tolerance = 5);
    static bool isCenterWithinSprite(arc::ArcSprite& sprite, arc::ArcObject& b, double toleranceX = 0,
                                     double toleranceY = 0);
    /// Both have a collision side enabled.
    static bool tryCol(entities::virtual_::QuvSprite& a, entities::virtual_::QuvSprite& b);

    // separation; each restores b's immovable flag
    /// Only a is pushed out.
    static bool separateFirst(arc::ArcObject& a, arc::ArcObject& b);
    static bool separateFirstY(arc::ArcObject& a, arc::ArcObject& b);
    /// b is moved even when it is normally immovable.
    static bool forceSeparateSecond(arc::ArcObject& a, arc::ArcObject& b);

    // bitmaps
    /// A strip of `width` x `height` per frame, two frames side by side, each the left end, middles and right end
    /// of that frame's three tiles in the source; what no tile covers stays opaque white.
    static std::shared_ptr<dais::BitmapData> createAnimatedTiledGraphicWithEndpoints(const std::string& path, int width,
                                                                                     int height, int tileWidth,
                                                                                     int frames);
    /// One frame of the same: the source's left end, middle and right end tiles, as high as the source image.
    static std::shared_ptr<dais::BitmapData> createTiledGraphicWithEndpoints(const std::string& path, int width,
                                                                             int height, int tileWidth);
    /// The whole source image repeated side by side as often as it fits into the width.
    static std::shared_ptr<dais::BitmapData> loadTiledGraphic(int width, int height, const std::string& path);
    /// The same picture as `loadTiledGraphic`.
    static std::shared_ptr<dais::BitmapData> loadTiledGraphicOld(int width, int height, const std::string& path);
    /// The whole source image repeated downward as often as it fits into the height.
    static std::shared_ptr<dais::BitmapData> loadTiledGraphicVertical(int width, int height, const std::string& path);
    /// For each frame f the source tile at (tileWidth * f, 0) repeated across a strip of the width's whole tiles;
    /// the strips side by side.
    static std::shared_ptr<dais::BitmapData> loadTiledAnimatedGraphicHorizontal(int width, int height,
                                                                                const std::string& path, int frames,
                                                                                int tileWidth = 16,
                                                                                int tileHeight = 16);
    /// For each frame f the source tile at (tileWidth * f, 0) repeated down a column of the height's whole tiles;
    /// the columns side by side. The width is not used.
    static std::shared_ptr<dais::BitmapData> loadTiledAnimatedGraphicVertical(int width, int height,
                                                                              const std::string& path, int frames,
                                                                              int tileWidth = 16, int tileHeight = 16);
    /// `loadTiledAnimatedGraphicVertical` with 16 x 16 tiles.
    static std::shared_ptr<dais::BitmapData> loadWaterFlowGraphicV(int width, int height, const std::string& path,
                                                                   int frames);

    // other
    /// Shakes the default camera: level 1 (and any unknown level) 0.01 for 0.1 s, 2 0.03 for 0.1 s, 3 0.06 for
    /// 0.2 s.
    static void shakeCamera(int level = 1);
    /// Opens the address in the user's browser: http and https only; what cannot be opened is a logged line.
    static void openLink(const std::string& url, const std::string& target = "_blank");
    /// "null" for null, else the dotted class name ("helpers.MusicBox").
    static std::string getClassName(const lang::Object* value);
    /// Cuts the first frame of the image at `path` into (count / 2) x (count / 2) fragments placed over the sprite,
    /// column by column; they join no group. An odd count throws "Uneven number of fragments!"; no image, none.
    static std::vector<std::shared_ptr<Fragment>> createFragments(arc::ArcSprite& sprite, const std::string& path,
                                                                  int count);
};

}  // namespace game::helpers
