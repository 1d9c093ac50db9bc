/*
 * Cuts small pictures into pieces and checks each stage of a piece's life: where it lies after the
 * cut, which pixels it holds, and how it moves once released. The fixture paints a source sprite,
 * the generators put their pieces into the shared `pieces` list, and the tests read them back
 * through `pixel`. Sprites and pieces stay in the fixture's lists so that they can be destroyed
 * before the game fixture is torn down. Two cutting orders are covered: row by row for the
 * generator, and column by column for `createFragments`.
 */
#include "game/helpers/Fragment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/graphics/ArcGraphic.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/BitmapData.h"
#include "dais/utils/Assets.h"
#include "game/GameFixture.h"
#include "game/helpers/FragmentGenerator.h"
#include "game/helpers/QUV.h"
#include "lang/Error.h"

using game::helpers::Fragment;
using game::helpers::FragmentGenerator;
using game::helpers::QUV;

namespace gametest {
namespace {

class FragmentTest : public GameFixture {
protected:
    void TearDown() override {
        for (auto& f : pieces) f->destroy();
        for (auto& s : sprites) s->destroy();
        GameFixture::TearDown();
    }
    /// A sprite at (x, y) whose pixel (i, j) is 0xFF000000 + i * 256 + j, so every piece shows where it came from.
    std::shared_ptr<arc::ArcSprite> sprite(int width, int height, double x = 100, double y = 50) {
        auto bitmap = lang::make<dais::BitmapData>(width, height);
        for (int j = 0; j < height; ++j) {
            // The column goes into the green byte and the row into the blue one, which stays
            // unambiguous while both are below 256; the largest picture here is 21 wide.
            for (int i = 0; i < width; ++i) bitmap->setPixel32(i, j, 0xFF000000u + uint32_t(i) * 256 + uint32_t(j));
        }
        auto s = lang::make<arc::ArcSprite>(x, y, bitmap);
        sprites.push_back(s);
        return s;
    }
    static uint32_t pixel(const Fragment& f, int x, int y) { return f.get_graphic()->get_bitmap()->getPixel32(x, y); }

    std::vector<std::shared_ptr<arc::ArcSprite>> sprites;
    std::vector<std::shared_ptr<Fragment>>       pieces;
};

TEST_F(FragmentTest, ASquareCutGivesHiddenPiecesRowByRow) {
    // No square size is passed, so the default applies: 16 x 16 becomes two rows of two pieces, 8
    // pixels wide.
    FragmentGenerator::generateSquareFragments(*sprite(16, 16), pieces);
    ASSERT_EQ(pieces.size(), 4u);
    double expected[4][2] = {{100, 50}, {108, 50}, {100, 58}, {108, 58}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(pieces[k]->get_x(), expected[k][0]);
        EXPECT_EQ(pieces[k]->get_y(), expected[k][1]);
        EXPECT_EQ(pieces[k]->get_width(), 8);
        EXPECT_FALSE(pieces[k]->get_visible());
        EXPECT_FALSE(pieces[k]->get_active());
        EXPECT_EQ(pieces[k]->depth, 1);
    }
    // The fourth piece starts at source pixel (8, 8), so its own pixel (0, 0) must read 0xFF000000
    // + 8 * 256 + 8.
    EXPECT_EQ(pixel(*pieces[3], 0, 0), 0xFF000808u) << "the piece holds its part of the picture";
}

// One way to cut a picture and the result to expect. When `pieces` is 0 the two size fields are
// not looked at.
struct Cut {
    int width, height, columns, rows;
    int pieces, pieceWidth, pieceHeight;
};

TEST_F(FragmentTest, PieceSizesComeFromDividingThePictureByTheCounts) {
    // Sizes come from integer division: 21 / 2 gives 10 and the last pixel column is left out. A
    // zero column or row count gives no pieces, and neither does 3 / 4, which is 0.
    for (Cut c : {Cut{20, 10, 2, 1, 2, 10, 10}, Cut{21, 8, 2, 1, 2, 10, 8}, Cut{16, 16, 0, 2, 0, 0, 0},
                  Cut{16, 16, 2, 0, 0, 0, 0}, Cut{3, 3, 4, 4, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.columns << "x" << c.rows);
        // Emptied so that the count checked below belongs to this case alone.
        pieces.clear();
        FragmentGenerator::generateFragments(*sprite(c.width, c.height), pieces, c.columns, c.rows);
        ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
        if (c.pieces == 0) continue;
        // Both cases that yield pieces have two columns and one row, so the second piece is the
        // right-hand neighbour, one piece width further on.
        EXPECT_EQ(pieces[1]->get_x(), 100 + c.pieceWidth);
        EXPECT_EQ(pieces[1]->get_width(), c.pieceWidth);
        EXPECT_EQ(pieces[1]->get_height(), c.pieceHeight);
    }
    pieces.clear();
    FragmentGenerator::generateSquareFragments(*sprite(6, 6), pieces);
    EXPECT_TRUE(pieces.empty()) << "a sprite smaller than the square size";
    // A square size of zero must end in no pieces, not in a division by zero.
    FragmentGenerator::generateSquareFragments(*sprite(6, 6), pieces, 0);
    EXPECT_TRUE(pieces.empty());
}

TEST_F(FragmentTest, AReleasedFragmentFallsAndDestroysItselfAfterOneSecond) {
    FragmentGenerator::generateSquareFragments(*sprite(16, 8), pieces);
    auto kept = pieces[0], flying = pieces[1];
    auto group = lang::make<arc::ArcTypedGroup<Fragment>>();
    group->add(kept);
    // 120 updates of 1/60 s make two seconds, twice the lifetime of a released piece, so a running
    // timer would have ended it by now.
    for (int i = 0; i < 120; ++i) group->update(1 / 60.0);
    EXPECT_TRUE(kept->get_exists()) << "an unreleased fragment is not updated, so its timer never runs";
    EXPECT_EQ(kept->get_y(), 50);
    group->destroy();

    // `scatter` shows the piece and gives it a sideways speed between -60 and 60 with a fixed
    // downward acceleration of 600, while `drop` further down is held to an acceleration between
    // 100 and 600.
    flying->scatter();
    EXPECT_TRUE(flying->get_visible());
    EXPECT_GE(flying->get__velX(), -60);
    EXPECT_LE(flying->get__velX(), 60);
    EXPECT_EQ(flying->velocity->get_x(), flying->get__velX());
    EXPECT_EQ(flying->acceleration->get_y(), 600);
    int updates = 0;
    // 1/64 has an exact binary form, so 64 steps add up to exactly 1.0 and the count can be
    // compared without tolerance. The limit of 200 ends the loop if the piece fails to go away.
    while (flying->get_exists() && updates < 200) {
        flying->update(1 / 64.0);
        ++updates;
    }
    EXPECT_EQ(updates, 64);

    auto dropped = lang::make<Fragment>();
    // Listed with the others so that TearDown destroys it too.
    pieces.push_back(dropped);
    dropped->drop();
    EXPECT_TRUE(dropped->get_active());
    EXPECT_GE(dropped->acceleration->get_y(), 100);
    EXPECT_LE(dropped->acceleration->get_y(), 600);
}

TEST_F(FragmentTest, CreateFragmentsCutsTheFirstFrameOfAnImageColumnByColumn) {
    const std::string path = "assets/images/enemy.png";  // 11 frames of 16 x 16
    auto              robot = sprite(4, 4, 30, 40);
    // Loading the sheet replaces the painted 4 x 4 picture with 16 x 16 frames; the position (30,
    // 40) is what the pieces are laid out from.
    robot->loadGraphic(path, true, 16, 16);
    // The inner catch compares the message and throws again, because EXPECT_THROW sees the type of
    // the exception but not its text.
    EXPECT_THROW(
        {
            try {
                QUV::createFragments(*robot, path, 3);
            } catch (const lang::Error& e) {
                EXPECT_STREQ(e.what(), "Uneven number of fragments!");
                throw;
            }
        },
        lang::Error);

    pieces = QUV::createFragments(*robot, path, 4);
    ASSERT_EQ(pieces.size(), 4u);
    auto   source = dais::Assets::getBitmapData(path);
    // Four pieces form a 2 x 2 grid with y advancing first: down the left column, then down the
    // right one.
    double expected[4][2] = {{30, 40}, {30, 48}, {38, 40}, {38, 48}};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pieces[k]->get_x(), expected[k][0]);
        EXPECT_EQ(pieces[k]->get_y(), expected[k][1]);
        EXPECT_EQ(pieces[k]->get_width(), 8);
        EXPECT_EQ(pieces[k]->get_height(), 8);
        // A piece's distance from the sprite is also its place in the sheet, because the first
        // frame starts at the sheet's top left corner.
        int left = int(expected[k][0]) - 30, top = int(expected[k][1]) - 40;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) ASSERT_EQ(pixel(*pieces[k], x, y), source->getPixel32(left + x, top + y));
        }
    }

    // The assignment below drops these pieces from the list that TearDown walks, so they are
    // destroyed here.
    for (auto& f : pieces) f->destroy();
    pieces = QUV::createFragments(*robot, path, 2);
    ASSERT_EQ(pieces.size(), 1u) << "two give one fragment as large as the first frame";
    EXPECT_EQ(pieces[0]->get_width(), 16);
}

}  // namespace
}  // namespace gametest
