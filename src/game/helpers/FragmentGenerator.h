#pragma once

#include <memory>
#include <vector>

namespace arc {
class ArcSprite;
}

namespace game::helpers {

class Fragment;

/// Cuts a sprite's current frame into a grid of hidden, inactive fragments; adds them to no group and leaves
/// the sprite alone.
class FragmentGenerator {
public:
    static constexpr const char* CLASS_NAME = "helpers.FragmentGenerator";
    FragmentGenerator() = delete;

    /// Appends columns x rows pieces, row by row, each floor(width / columns) x floor(height / rows) pixels of
    /// the picture bounded by the hitbox; a narrower edge strip is left out. No piece is made when either count
    /// is below 1 or a piece would be less than a pixel.
    static void generateFragments(arc::ArcSprite& sprite, std::vector<std::shared_ptr<Fragment>>& fragments,
                                  int columns, int rows);
    /// Pieces of about size x size pixels; a size below 1 makes none.
    static void generateSquareFragments(arc::ArcSprite& sprite, std::vector<std::shared_ptr<Fragment>>& fragments,
                                        int size = 8);
};

}  // namespace game::helpers
