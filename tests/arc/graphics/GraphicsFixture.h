#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/display/BitmapData.h"
#include "lang/Object.h"

/// A fresh graphic cache on the tile render path for every test; the cache is emptied afterwards so that no
/// graphic and its collections outlive the test.
class GraphicsTest : public testing::Test {
protected:
    void SetUp() override {
        arc::ArcG::renderTile = true;
        arc::ArcG::renderBlit = false;
        arc::ArcG::bitmap = lang::make<arc::BitmapFrontEnd>();
    }
    void TearDown() override {
        arc::ArcG::bitmap->reset();
        arc::ArcG::bitmap = nullptr;
    }

    /// A cached graphic of a new transparent bitmap, pixel (x, y) = 0xFF000000 | (x << 8) | y for telling pixels apart.
    static std::shared_ptr<arc::ArcGraphic> numbered(int width, int height, const char* key) {
        auto bitmap = lang::make<dais::BitmapData>(width, height, true, 0u);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) bitmap->setPixel32(x, y, pixel(x, y));
        }
        return arc::ArcGraphic::fromBitmapData(bitmap, false, key);
    }
    static uint32_t pixel(int x, int y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); }
};

/// Expects the rectangle's four values.
inline void expectRect(const arc::ArcRect* rect, double x, double y, double w, double h) {
    ASSERT_NE(rect, nullptr);
    EXPECT_DOUBLE_EQ(rect->x, x);
    EXPECT_DOUBLE_EQ(rect->y, y);
    EXPECT_DOUBLE_EQ(rect->width, w);
    EXPECT_DOUBLE_EQ(rect->height, h);
}

inline void expectPoint(const arc::ArcPoint* point, double x, double y) {
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(point->get_x(), x);
    EXPECT_DOUBLE_EQ(point->get_y(), y);
}
