/*
 * Exercises ArcAtlas, which packs bitmaps into one texture through a tree of nodes. Adding a
 * bitmap splits a free node, or grows the root when none fits, and draws the pixels into the
 * shared bitmap; the graphic and the frame collections are made from it on request. The tests
 * follow that path from placement and growth through size limits and frames to batches, export and
 * state switches. Node sizes include the border, while frame regions leave it out.
 */
#include "arc/graphics/atlas/ArcAtlas.h"

#include "GraphicsFixture.h"
#include "arc/graphics/atlas/ArcNode.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/frames/ArcTileFrames.h"

using namespace arc;

using ArcAtlasPacking = GraphicsTest;
using ArcAtlasSizes = GraphicsTest;
using ArcAtlasFrames_ = GraphicsTest;
using ArcAtlasBatches = GraphicsTest;

namespace {

std::shared_ptr<dais::BitmapData> box(int width, int height, uint32_t color = 0xFF336699u) {
    return lang::make<dais::BitmapData>(width, height, true, color);
}

/// An atlas that is destroyed with the test.
struct Atlas {
    std::shared_ptr<ArcAtlas> atlas;
    template <class... A>
    explicit Atlas(A&&... args) : atlas(lang::make<ArcAtlas>(std::forward<A>(args)...)) {}
    // Runs even when a failed ASSERT leaves the test early. In the state switch test it also runs
    // on atlases whose root onClear has already dropped, so destroy has to bear that.
    ~Atlas() { atlas->destroy(); }
    ArcAtlas* operator->() const { return atlas.get(); }
};

// Width and height are those of the node, so callers add the border to the bitmap's size.
void expectNode(const std::shared_ptr<ArcNode>& node, int x, int y, int w, int h) {
    ASSERT_TRUE(node);
    EXPECT_EQ(node->get_x(), x);
    EXPECT_EQ(node->get_y(), y);
    EXPECT_EQ(node->get_width(), w);
    EXPECT_EQ(node->get_height(), h);
}

}  // namespace

TEST_F(ArcAtlasPacking, FirstBitmapDividesTheDefaultRoot) {
    Atlas atlas("atlas");
    EXPECT_EQ(atlas->get_width(), 128);
    EXPECT_EQ(atlas->get_height(), 128);
    // The texture and the graphic don't exist until a first bitmap is placed.
    EXPECT_FALSE(atlas->get_bitmapData());
    EXPECT_EQ(atlas->get_graphic(), nullptr);

    auto node = atlas->addNode(box(100, 50, 0xFFFF0000u), "wide");
    // The default border of 1 is added to each size: 100 x 50 takes 101 x 51.
    expectNode(node, 0, 0, 101, 51);
    EXPECT_TRUE(node->filled);
    EXPECT_EQ(node->key, "wide");
    // The root is cut below the bitmap into a strip of 51 and a rest of 128 - 51 = 77. The strip
    // is then cut beside it, leaving 128 - 101 = 27.
    expectNode(atlas->root->left, 0, 0, 128, 51);
    expectNode(atlas->root->right, 0, 51, 128, 77);
    expectNode(atlas->root->left->right, 101, 0, 27, 51);
    ASSERT_TRUE(atlas->get_bitmapData());
    EXPECT_EQ(atlas->get_bitmapData()->get_width(), 128);
    EXPECT_EQ(atlas->get_bitmapData()->getPixel32(99, 49), 0xFFFF0000u);
    EXPECT_EQ(atlas->get_bitmapData()->getPixel32(100, 49), 0u);  // the border gap

    // A key already in use returns its node and ignores the new bitmap, so the old red pixels
    // stay.
    EXPECT_EQ(atlas->addNode(box(4, 4), "wide"), node);
    EXPECT_EQ(atlas->get_bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(atlas->addNode(box(4, 4)), nullptr);  // a bare bitmap has no key
}

TEST_F(ArcAtlasPacking, AFullRootGrowsTowardTheSmallerArea) {
    for (bool powerOfTwo : {false, true}) {
        Atlas atlas("atlas", powerOfTwo);
        // With its border the bitmap is 128 x 128 and fills the root exactly, so no free node
        // remains beside or below it.
        auto  first = atlas->addNode(box(127, 127), "full");
        EXPECT_FALSE(atlas->root->right);
        EXPECT_FALSE(first->right);
        // The new node needs 128 x 64. Growing right gives 256 x 128 = 32768 and growing down 128
        // x 192 = 24576, so without powers of two the atlas grows down.
        auto next = atlas->addNode(box(127, 63), "next");
        if (powerOfTwo) {
            // 256 x 128 ties the rounded-up bottom option 128 x 256: the tie goes to the right.
            expectNode(next, 128, 0, 128, 64);
            EXPECT_EQ(atlas->get_width(), 256);
            EXPECT_EQ(atlas->get_height(), 128);
        } else {
            expectNode(next, 0, 128, 128, 64);
            EXPECT_EQ(atlas->get_width(), 128);
            EXPECT_EQ(atlas->get_height(), 192);
        }
        // Growth wraps the old tree in a new root, so nodes handed out earlier stay valid and keep
        // their places.
        EXPECT_EQ(atlas->getNode("full"), first);
        expectNode(first, 0, 0, 128, 128);
    }
}

TEST_F(ArcAtlasPacking, PowerOfTwoGrowthInTwoStepsLeavesTheTextureAtTheFirstStep) {
    Atlas atlas("atlas", true);
    atlas->addNode(box(127, 127), "full");
    auto node = atlas->addNode(box(99, 19, 0xFF00FF00u), "strip");
    expectNode(node, 128, 0, 100, 20);
    EXPECT_EQ(atlas->get_width(), 256);
    // The first step makes room for the node, 128 + 100 = 228, and the bitmap is resized then.
    // Only the node tree goes on to the rounded 256.
    EXPECT_EQ(atlas->get_bitmapData()->get_width(), 228);
    EXPECT_EQ(atlas->get_bitmapData()->getPixel32(128, 0), 0xFF00FF00u);
}

TEST_F(ArcAtlasPacking, RefusedBitmapsLeaveTheAtlasAsItWas) {
    Atlas atlas("atlas");
    // With the border the width is 1101, over the default maximum of 1024.
    EXPECT_EQ(atlas->addNode(box(1100, 4), "huge"), nullptr);
    EXPECT_EQ(atlas->get_width(), 128);
    EXPECT_FALSE(atlas->get_bitmapData());
    EXPECT_FALSE(atlas->hasNodeWithName("huge"));
}

TEST_F(ArcAtlasPacking, ABitmapTurnsIntoTheOnlyRoomLeft) {
    ArcPoint size;
    size.set(40, 40);
    // The same point serves as minimum and maximum, which fixes the atlas at 40 x 40, and rotation
    // is allowed.
    Atlas atlas("atlas", false, 1, true, &size, &size);
    // Takes 29 x 40 and leaves a strip of 11 x 40. The next bitmap needs 31 x 11 upright, so it
    // fits only when turned to 11 x 31.
    atlas->addNode(box(28, 39), "tall");
    auto source = lang::make<dais::BitmapData>(30, 10, true, 0u);
    // Marks the whole top row and the bottom left corner, so that a wrong turn or a mirrored copy
    // would show.
    for (int x = 0; x < 30; ++x) source->setPixel32(x, 0, pixel(x, 0));
    source->setPixel32(0, 9, pixel(0, 9));
    auto node = atlas->addNode(source, "wide");
    expectNode(node, 29, 0, 11, 31);
    EXPECT_TRUE(node->rotated);

    auto frames = atlas->getAtlasFrames();
    auto frame = frames->getByName("wide");
    // The region is the turned bitmap without its border, whereas the source size stays that of
    // the upright bitmap.
    expectRect(frame->get_frame(), 29, 0, 10, 30);
    expectPoint(frame->sourceSize, 30, 10);
    EXPECT_EQ(frame->angle, -90);
    // The frame shows the bitmap upright again.
    auto painted = frame->paint();
    EXPECT_EQ(painted->getPixel32(0, 0), pixel(0, 0));
    EXPECT_EQ(painted->getPixel32(29, 0), pixel(29, 0));
    EXPECT_EQ(painted->getPixel32(0, 9), pixel(0, 9));
}

TEST_F(ArcAtlasPacking, NoLimitsMeansNoReuseOfFreeSpace) {
    ArcPoint zero;
    Atlas    atlas("atlas", false, 1, false, &zero, &zero);
    atlas->addNode(box(9, 9), "a");
    EXPECT_EQ(atlas->get_width(), 10);
    // The node of 5 x 5 goes to the right of a, making the atlas 15 x 10 = 150.
    atlas->addNode(box(4, 4), "b");
    // A 5 x 5 gap is left below b, but a search bound of 1 never picks it: c grows the atlas again.
    int area = atlas->get_width() * atlas->get_height();
    EXPECT_EQ(area, 150);
    atlas->addNode(box(4, 4), "c");
    EXPECT_GT(atlas->get_width() * atlas->get_height(), area);
}

TEST_F(ArcAtlasSizes, PowersOfTwo) {
    struct Case {
        double number;
        int    power;
    };
    // Zero and negative numbers give 1, exact powers stay as they are, and anything between goes
    // up to the next power, fractions included.
    for (const Case& c :
         {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{3, 4}, Case{128, 128}, Case{129, 256}, Case{1000.7, 1024}}) {
        EXPECT_EQ(ArcAtlas::getNextPowerOfTwo(c.number), c.power) << c.number;
    }
}

TEST_F(ArcAtlasSizes, ConstructorSizesHonourTheLimitsInForce) {
    ArcPoint min, max;
    min.set(2000, 10);
    // The minimum width of 2000 is not taken, and both width limits end at 128. The height of 10
    // is accepted and keeps the maximum of 1024.
    Atlas first("a", false, 1, false, &min);
    EXPECT_EQ(first->get_minWidth(), 128);
    EXPECT_EQ(first->get_maxWidth(), 128);
    EXPECT_EQ(first->get_minHeight(), 10);
    EXPECT_EQ(first->get_maxHeight(), 1024);

    min.set(100, 300);
    max.set(1000, 200);
    // A maximum height of 200 below the minimum of 300 gives way to the minimum, so the height is
    // fixed at 300.
    Atlas second("b", false, 1, false, &min, &max);
    EXPECT_EQ(second->get_maxWidth(), 1000);
    EXPECT_EQ(second->get_maxHeight(), 300);
    EXPECT_EQ(second->get_height(), 300);
}

TEST_F(ArcAtlasSizes, LimitSettersRefuseWhatContradictsTheSize) {
    Atlas atlas("atlas");
    // The limit setters return the limit in force afterwards. A maximum of 100 lies below the
    // current width of 128, so 1024 stays.
    EXPECT_EQ(atlas->set_maxWidth(100), 1024);
    EXPECT_EQ(atlas->set_minWidth(2000), 128);
    // An accepted minimum above the current width enlarges the atlas at once.
    EXPECT_EQ(atlas->set_minWidth(300), 300);
    EXPECT_EQ(atlas->get_width(), 300);
    EXPECT_EQ(atlas->set_maxWidth(200), 1024);
    // Unlike the limit setters, set_width returns its argument even when the width does not
    // change.
    EXPECT_EQ(atlas->set_width(100), 100);
    EXPECT_EQ(atlas->get_width(), 300);
}

TEST_F(ArcAtlasSizes, PowerOfTwoModeRoundsTheRootUpOrIsRefused) {
    ArcPoint min;
    min.set(200, 130);
    Atlas atlas("atlas", false, 1, false, &min);
    auto  node = atlas->addNode(box(10, 10), "a");
    EXPECT_TRUE(atlas->set_powerOfTwo(true));
    EXPECT_EQ(atlas->get_width(), 256);
    EXPECT_EQ(atlas->get_height(), 256);
    // Width and height grow in turn, 200 to 256 and 130 to 256, and each step puts the old root in
    // as a left child. The node was already two levels down, which makes four.
    EXPECT_EQ(atlas->root->left->left->left->left, node);
    expectNode(node, 0, 0, 11, 11);

    ArcPoint max;
    max.set(1024, 200);
    Atlas limited("limited", false, 1, false, &min, &max);
    limited->addNode(box(10, 10), "a");
    // The height of 130 would round up to 256, over the maximum of 200, so the call changes
    // neither the flag nor the size.
    EXPECT_FALSE(limited->set_powerOfTwo(true));
    EXPECT_FALSE(limited->get_powerOfTwo());
    EXPECT_EQ(limited->get_height(), 130);
}

TEST_F(ArcAtlasSizes, ClearStartsOverKeepingNameSizesAndFlags) {
    Atlas atlas("atlas", true, 2, true);
    atlas->addNode(box(200, 10), "a");
    // The graphic is made and cached under the atlas name only on request; without this call there
    // would be no cache entry for clear to remove.
    atlas->get_graphic();
    EXPECT_TRUE(ArcG::bitmap->checkCache("atlas"));
    atlas->clear();
    EXPECT_FALSE(ArcG::bitmap->checkCache("atlas"));
    EXPECT_FALSE(atlas->hasNodeWithName("a"));
    EXPECT_EQ(atlas->get_width(), 128);
    EXPECT_TRUE(atlas->get_powerOfTwo());
    EXPECT_TRUE(atlas->allowRotation);
    EXPECT_EQ(atlas->border, 2);
    EXPECT_EQ(atlas->name, "atlas");
    EXPECT_TRUE(atlas->addNode(box(4, 4), "b"));
}

TEST_F(ArcAtlasFrames_, NodesGetFramesOnceTheCollectionExists) {
    Atlas atlas("atlas");
    atlas->addNode(box(30, 10), "early");
    // The first request makes frames for the nodes placed so far. From then on addNode extends
    // this same collection, so holders of it see "late" appear.
    auto frames = atlas->getAtlasFrames();
    ASSERT_TRUE(frames);
    expectRect(frames->getByName("early")->get_frame(), 0, 0, 30, 10);
    EXPECT_EQ(atlas->getAtlasFrames(), frames);
    EXPECT_EQ(frames->get_numFrames(), 1);
    atlas->addNode(box(8, 8), "late");
    EXPECT_EQ(frames->get_numFrames(), 2);
    EXPECT_EQ(atlas->get_graphic()->key, "atlas");
    EXPECT_EQ(atlas->get_graphic()->get_bitmap(), atlas->get_bitmapData());

    atlas->set_persist(true);
    EXPECT_TRUE(atlas->get_graphic()->persist);
}

TEST_F(ArcAtlasFrames_, NodeFramesMakeTheGraphicOnDemand) {
    Atlas atlas("atlas");
    auto  node = atlas->addNode(box(16, 8, 0xFF0000FFu), "icon");
    // No graphic was asked for before this; the node has it made and cuts its frame from it.
    auto  image = node->getImageFrame();
    ASSERT_TRUE(image);
    expectRect(image->get_frame()->get_frame(), 0, 0, 16, 8);
    EXPECT_EQ(image->parent, atlas->get_graphic());
    auto tiles = node->getTileFrames(ArcPoint::get(8, 8));
    // 16 x 8 without the border holds two tiles of 8 x 8.
    EXPECT_EQ(tiles->get_numFrames(), 2);
}

TEST_F(ArcAtlasFrames_, SpacedAndBorderedTilesAreFoundAgainByKey) {
    Atlas    atlas("atlas");
    auto     sheet = numbered(32, 16, "sheet");
    ArcPoint spacing, border;
    spacing.set(2, 2);
    border.set(1, 1);
    ArcPoint* size = ArcPoint::get(16, 16);
    auto      tiles = atlas->addNodeWithSpacesAndBorders(sheet->get_bitmap(), std::string("sheet"), size,
                                                         ArcPoint::get(2, 2), &border);
    ASSERT_TRUE(tiles);
    // The passed point is changed in place to the bordered tile size, 16 + 2 * 1 = 18, so the call
    // further down takes a new point. The key still names the size as given.
    expectPoint(size, 18, 18);
    EXPECT_TRUE(atlas->hasNodeWithName("sheet_FrameSize:16_16_Spaces:2_2_Border:1_1"));
    ASSERT_EQ(tiles->get_numFrames(), 2);
    expectPoint(tiles->frames[0]->sourceSize, 16, 16);
    // The second tile shows the source from x 16, so neither spacing nor border shifts what is
    // painted.
    EXPECT_EQ(tiles->frames[1]->paint()->getPixel32(0, 0), pixel(16, 0));

    auto again = atlas->addNodeWithSpacesAndBorders(sheet->get_bitmap(), std::string("sheet"), ArcPoint::get(16, 16),
                                                    ArcPoint::get(2, 2), &border);
    EXPECT_EQ(again, tiles);
    // Without a key there is no name to file the node under, so nothing is added.
    EXPECT_EQ(atlas->addNodeWithSpacesAndBorders(sheet->get_bitmap(), std::nullopt, ArcPoint::get(16, 16), nullptr),
              nullptr);
}

TEST_F(ArcAtlasBatches, BatchesPackWidestOrLargestFirstKeepingTies) {
    // Packs the sizes as one batch and returns their indices in reading order, top to bottom and
    // then left to right.
    auto order = [](bool rotate, std::vector<std::pair<int, int>> sizes) {
        Atlas                                          atlas("batch", false, 1, rotate);
        std::vector<std::shared_ptr<dais::BitmapData>> bitmaps;
        std::vector<std::string>                       keys;
        for (size_t i = 0; i < sizes.size(); ++i) {
            bitmaps.push_back(box(sizes[i].first, sizes[i].second));
            keys.push_back(std::to_string(i));
        }
        atlas->addNodes(bitmaps, keys);
        std::vector<std::pair<int, std::string>> placed;
        // Joins y and x into one sort value. This orders rows first as long as x is below 1000,
        // which holds for these small boxes.
        for (const auto& [key, node] : atlas->nodes) placed.emplace_back(node->get_y() * 1000 + node->get_x(), key);
        std::sort(placed.begin(), placed.end());
        std::string result;
        for (const auto& [position, key] : placed) result += key;
        return result;
    };
    // Without rotation the width decides: 30, 20 and 10 belong to the indices 1, 2 and 0.
    EXPECT_EQ(order(false, {{10, 5}, {30, 5}, {20, 5}}), "120");
    // Equal widths fall back to the height, so 10 x 9 comes first and the two equal boxes keep
    // their order, 0 before 2.
    EXPECT_EQ(order(false, {{10, 5}, {10, 9}, {10, 5}}), "102");
    EXPECT_EQ(order(true, {{10, 5}, {4, 40}, {30, 2}}), "102");

    Atlas atlas("queue");
    // With no queue this does nothing and returns the atlas itself.
    EXPECT_EQ(atlas->generateFromQueue(), atlas.atlas.get());
    EXPECT_TRUE(atlas->nodes.empty());
    atlas->createQueue()->addToQueue(box(4, 4), "a")->addToQueue(box(8, 8), "b");
    EXPECT_EQ(atlas->addNodes({box(2, 2)}, {"c"}), atlas.atlas.get());  // drops the pending queue
    EXPECT_FALSE(atlas->hasQueue());
    EXPECT_TRUE(atlas->hasNodeWithName("c"));
    EXPECT_FALSE(atlas->hasNodeWithName("a"));
    // Bitmaps and keys must pair up; a differing count gives null.
    EXPECT_EQ(atlas->addNodes({box(2, 2)}, {}), nullptr);
    // Queues without a createQueue call first. The bitmap is placed only by generateFromQueue.
    atlas->addToQueue(box(4, 4), "d");
    atlas->generateFromQueue();
    EXPECT_TRUE(atlas->hasNodeWithName("d"));
}

TEST_F(ArcAtlasBatches, LibGdxExportReadsBack) {
    Atlas empty("none");
    EXPECT_EQ(empty->getLibGdxData(), "\nnone\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");

    Atlas atlas("buttons");
    atlas->addNode(box(100, 50), "ok");
    std::string text = atlas->getLibGdxData();
    // The export writes node sizes with the border, so the 100 x 50 bitmap reads back as 101 x 51.
    EXPECT_EQ(text,
              "\nbuttons\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
              "ok\n  rotate: false\n  xy: 0, 0\nsize: 101, 51\norig: 101, 51\n  offset: 0, 0\n  index: -1\n");
    auto read = ArcAtlasFrames::fromLibGdx(numbered(128, 128, "copy"), text);
    ASSERT_EQ(read->get_numFrames(), 1);
    expectRect(read->getByName("ok")->get_frame(), 0, 0, 101, 51);

    // Turns the node by hand, swapping its sizes to match. The export must swap them back and
    // write the upright 101 x 51.
    atlas->getNode("ok")->rotated = true;
    atlas->getNode("ok")->set_width(51);
    atlas->getNode("ok")->set_height(101);
    EXPECT_NE(atlas->getLibGdxData().find("  rotate: true\n  xy: 0, 0\nsize: 101, 51\norig: 101, 51\n"),
              std::string::npos);
}

TEST_F(ArcAtlasBatches, StateSwitchDestroysAtlasesThatDoNotPersist) {
    Atlas passing("passing");
    passing->addNode(box(4, 4), "a");
    passing->onClear();
    EXPECT_FALSE(passing->root);

    Atlas kept("kept");
    kept->set_persist(true);
    kept->addNode(box(4, 4), "a");
    // Set before the use count falls to 0 below, so that the decision is left to onClear.
    kept->get_graphic()->set_destroyOnNoUse(false);
    kept->get_graphic()->set_useCount(1);
    kept->onClear();
    EXPECT_TRUE(kept->root);
    kept->get_graphic()->set_useCount(0);
    // Persisting alone is not enough: once the graphic's use count is 0, the atlas is dropped too.
    kept->onClear();
    EXPECT_FALSE(kept->root);
}
