#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/text/ArcText.h"
#include "dais/display/BitmapData.h"
#include "dais/text/EmbeddedFonts.h"
#include "dais/text/Font.h"
#include "support/EngineFixture.h"

namespace arc::test {

constexpr const char* ARCADE_N = "assets/fonts/ARCADE_N.TTF";

/// The engine's statics with a graphic cache and the embedded fonts; texts made through `text` are destroyed
/// afterwards, and the cache is emptied.
class TextFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
        dais::Font::clearRegistry();
        ASSERT_EQ(dais::EmbeddedFonts::registerAll(), 3);
    }
    void TearDown() override {
        for (auto& t : texts) t->destroy();
        texts.clear();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        dais::Font::clearRegistry();
        EngineFixture::TearDown();
    }

    template <class... A>
    std::shared_ptr<ArcText> text(A&&... args) {
        auto t = lang::make<ArcText>(std::forward<A>(args)...);
        texts.push_back(t);
        return t;
    }
    /// A text in "Arcade N" at that size, white, sized to its text, its bitmap up to date.
    std::shared_ptr<ArcText> arcade(const std::string& content, int size = 8) {
        auto t = text(0, 0, 0, content);
        t->setFormat(ARCADE_N, size);
        t->regenGraphic();
        return t;
    }

    /// The text's bitmap as it is now (after bringing it up to date).
    struct Picture {
        int                   width = 0, height = 0;
        std::vector<uint32_t> pixels;
        uint32_t              at(int x, int y) const {
                         if (x < 0 || y < 0 || x >= width || y >= height) return 0;
            return pixels[static_cast<size_t>(y) * width + x];
        }
        bool inked(int x, int y) const { return (at(x, y) >> 24) != 0; }
        /// The rightmost column holding that colour; -1 when none does.
        int rightmost(uint32_t colour) const {
            for (int x = width - 1; x >= 0; --x) {
                for (int y = 0; y < height; ++y) {
                    if (at(x, y) == colour) return x;
                }
            }
            return -1;
        }
        int inkCount() const {
            int n = 0;
            for (uint32_t p : pixels) n += (p >> 24) != 0;
            return n;
        }
    };
    static Picture picture(ArcText& t) {
        t.regenGraphic();
        const auto& bitmap = t.get_graphic()->get_bitmap();
        return {bitmap->get_width(), bitmap->get_height(), bitmap->pixels()};
    }

    std::vector<std::shared_ptr<ArcText>> texts;
};

}  // namespace arc::test
