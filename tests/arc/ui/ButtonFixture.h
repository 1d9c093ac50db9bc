#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/input/InputFixture.h"
#include "arc/ui/ArcButton.h"
#include "arc/ui/ArcButtonEvent.h"
#include "dais/text/EmbeddedFonts.h"
#include "dais/text/Font.h"

namespace arc::test {

/// The started engine of `InputFixture` (416 x 240 at zoom 1: pointer and game pixels agree) with the embedded
/// fonts. `frame` runs one game step as the loop does: the mouse first, then the buttons. `log` records the events
/// of buttons made by `watched`.
class ButtonFixture : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        dais::Font::clearRegistry();
        ASSERT_EQ(dais::EmbeddedFonts::registerAll(), 3);
    }
    void TearDown() override {
        for (auto& b : buttons) b->destroy();
        buttons.clear();
        dais::Font::clearRegistry();
        InputFixture::TearDown();
    }

    template <class B = ArcTypedButton<ArcSprite>, class... A>
    std::shared_ptr<B> button(A&&... args) {
        auto b = lang::make<B>(std::forward<A>(args)...);
        buttons.push_back(b);
        return b;
    }
    /// A plain typed button at (x, y) whose four events append their names to `log`.
    std::shared_ptr<ArcTypedButton<ArcSprite>> watched(double x = 10, double y = 10) {
        auto b = button(x, y);
        b->onUp->callback = lang::detached([this] { log.push_back("up"); });
        b->onDown->callback = lang::detached([this] { log.push_back("down"); });
        b->onOver->callback = lang::detached([this] { log.push_back("over"); });
        b->onOut->callback = lang::detached([this] { log.push_back("out"); });
        return b;
    }
    void frame() {
        step();
        for (auto& b : buttons) {
            if (!b->input) continue;
            b->update(1.0 / 60);
        }
    }
    void moveTo(double x, double y) {
        px = x;
        py = y;
        pointer(keel::MouseAction::Move, x, y);
    }
    /// A button goes down or up where the pointer is.
    void down(keel::MouseButton which = keel::MouseButton::Left) { pointer(keel::MouseAction::Down, px, py, which); }
    void up(keel::MouseButton which = keel::MouseButton::Left) { pointer(keel::MouseAction::Up, px, py, which); }
    std::vector<std::string> events() {
        auto out = log;
        log.clear();
        return out;
    }

    std::vector<std::shared_ptr<ArcTypedButtonBase>> buttons;
    std::vector<std::string>                         log;
    double                                           px = 0, py = 0;
};

using Events = std::vector<std::string>;

}  // namespace arc::test
