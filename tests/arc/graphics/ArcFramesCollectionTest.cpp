/*
 * Checks how a collection registers itself with its graphic and how it stores and finds frames.
 * Frames live in a list that gives them their index, with a hash by name beside it that keeps a
 * name from being added twice. Regions are clamped to the sheet on the way in, and destroying the
 * collection destroys its frames too.
 */
#include "arc/graphics/frames/ArcFramesCollection.h"

#include "GraphicsFixture.h"
#include "lang/Error.h"

using namespace arc;

using ArcFramesCollectionTest = GraphicsTest;

TEST_F(ArcFramesCollectionTest, FilesItselfOnlyWithAGraphicAndAKind) {
    auto graphic = numbered(32, 16, "sheet");
    auto untyped = lang::make<ArcFramesCollection>(graphic, std::nullopt);
    auto orphan = lang::make<ArcFramesCollection>(nullptr, ArcFrameCollectionType::USER("mine"));
    EXPECT_TRUE(graphic->frameCollections.empty());
    auto user = lang::make<ArcFramesCollection>(graphic, ArcFrameCollectionType::USER("mine"));
    // This type value is built anew, so kinds are matched by content, name included, not by
    // identity.
    EXPECT_EQ(graphic->getFramesCollections(ArcFrameCollectionType::USER("mine")).size(), 1u);
    EXPECT_TRUE(graphic->getFramesCollections(ArcFrameCollectionType::USER("other")).empty());
    EXPECT_THROW(
        {
            try {
                user->addBorder(ArcPoint::weak(1, 1));
            } catch (const lang::Error& error) {
                EXPECT_STREQ(error.what(), "To be overriden in subclasses");
                // Thrown on so that the outer check sees the type after the message has been
                // compared here.
                throw;
            }
        },
        lang::Error);
    untyped->destroy();
    orphan->destroy();
}

TEST_F(ArcFramesCollectionTest, AddsClampedSheetFramesEmptyFramesAndNamedAtlasFrames) {
    auto     graphic = numbered(32, 16, "sheet");
    auto     collection = lang::make<ArcFramesCollection>(graphic, ArcFrameCollectionType::USER("test"));
    ArcRect* region = ArcRect::get(-4, 0, 20, 16);
    auto     sheet = collection->addSpriteSheetFrame(region);
    EXPECT_EQ(sheet->get_frame(), region);
    // The region reaches from x = -4 to 16, so clamping leaves 0 to 16. The rectangle passed in is
    // itself changed and kept by the frame, so the caller must not reuse it.
    expectRect(region, 0, 0, 16, 16);
    expectPoint(sheet->sourceSize, 16, 16);

    ArcRect size;
    size.set(0, 0, 10, 10);
    auto empty = collection->addEmptyFrame(&size);
    EXPECT_EQ(empty->type, ArcFrame::EMPTY);
    expectRect(empty->get_frame(), 0, 0, 0, 0);
    expectPoint(empty->sourceSize, 10, 10);

    auto first = collection->addAtlasFrame(ArcRect::get(16, 0, 8, 8), ArcPoint::get(10, 10), ArcPoint::get(1, 1), "a");
    auto again = collection->addAtlasFrame(ArcRect::get(0, 0, 4, 4), ArcPoint::get(4, 4), ArcPoint::get(0, 0), "a");
    // A name already taken returns the existing frame; the new region, size and offset are
    // ignored.
    EXPECT_EQ(again, first);
    EXPECT_EQ(collection->get_numFrames(), 3);
    EXPECT_EQ(collection->getByName("a"), first);
    expectPoint(first->offset, 1, 1);

    // Unnamed frames always append; equal names are found from the lowest index.
    collection->pushFrame(sheet->copyTo());
    EXPECT_EQ(collection->get_numFrames(), 4);
    auto twin = first->copyTo();
    // Pushed straight into the list, past the check for equal names, to get two frames called "a"
    // at indices 2 and 4.
    collection->frames.push_back(twin);
    EXPECT_EQ(collection->getIndexByName("a"), 2);
    EXPECT_EQ(collection->getFrameIndex(twin), 4);
    // Frames are looked up by identity: a fresh copy with equal contents is not found.
    EXPECT_EQ(collection->getFrameIndex(first->copyTo()), -1);
    EXPECT_EQ(collection->getByIndex(-1), nullptr);
    EXPECT_EQ(collection->getByIndex(collection->get_numFrames()), nullptr);
    EXPECT_EQ(collection->getByIndex(1), empty);

    ArcRect outside;
    outside.set(40, 20, 5, 5);
    // A region wholly outside collapses onto the sheet's far corner, 40 to 32 and 20 to 16, with
    // no size left.
    expectRect(collection->checkFrame(&outside), 32, 16, 0, 0);

    collection->destroy();
    EXPECT_TRUE(collection->frames.empty());
    EXPECT_TRUE(collection->framesHash.empty());
    EXPECT_EQ(collection->parent, nullptr);
    EXPECT_FALSE(collection->type);
    EXPECT_EQ(collection->border, nullptr);
    EXPECT_EQ(first->parent, nullptr);
}
