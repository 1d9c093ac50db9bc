/*
 * Cuts a sprite's picture into tiles and turns each into a `Fragment` laid over the spot it came
 * from. The frame is painted once onto a scratch bitmap, from which each piece copies its own
 * rectangle. `generateSquareFragments` turns a tile size into grid counts and hands over to
 * `generateFragments`.
 */
#include "game/helpers/FragmentGenerator.h"

#include "arc/ArcSprite.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "dais/display/BitmapData.h"
#include "game/helpers/Fragment.h"
#include "lang/Num.h"

namespace game::helpers {

void FragmentGenerator::generateFragments(arc::ArcSprite& sprite, std::vector<std::shared_ptr<Fragment>>& fragments,
                                          int columns, int rows) {
    // Zero counts would divide by zero, and a picture smaller than the grid would make empty pieces.
    if (columns < 1 || rows < 1 || !sprite.get_frame()) return;
    int width = lang::num::floorInt(sprite.get_width());
    int height = lang::num::floorInt(sprite.get_height());
    // Whole-number division drops the remainder: 33 px in 4 columns gives 8 px pieces and leaves
    // the last 1 px strip uncut.
    int w = width / columns;
    int h = height / rows;
    if (w < 1 || h < 1) return;
    auto picture = lang::make<dais::BitmapData>(width, height, true, 0);
    sprite.get_frame()->paint(picture);
    double x0 = sprite.get_x(), y0 = sprite.get_y();
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            auto piece = lang::make<dais::BitmapData>(w, h, false);
            piece->copyPixels(*picture, dais::Rectangle{double(i * w), double(j * h), double(w), double(h)},
                              dais::Point{0, 0});
            fragments.push_back(lang::make<Fragment>(x0 + i * w, y0 + j * h, piece));
        }
    }
}

void FragmentGenerator::generateSquareFragments(arc::ArcSprite&                         sprite,
                                                std::vector<std::shared_ptr<Fragment>>& fragments, int size) {
    if (size < 1) return;
    // A 30 x 17 sprite at size 8 gives 3 columns and 2 rows, so pieces of 10 x 8; a side shorter
    // than `size` gives 0 and so no pieces.
    generateFragments(sprite, fragments, lang::num::floorInt(sprite.get_width() / size),
                      lang::num::floorInt(sprite.get_height() / size));
}

}  // namespace game::helpers
