/*
 * Fills the state in create with two vertical scrollers, the back one added first.
 */
#include "game/trailer/Space.h"

#include "arc/ArcSprite.h"
#include "game/helpers/effects/BGScroller.h"

namespace game::trailer {

void Space::create() {
    ArcState::create();
    using helpers::effects::BGScroller;
    auto back = lang::make<BGScroller>("assets/images/bg.png", helpers::effects::Type::VERTICAL, 0, -50);
    // The alpha is set on each sprite forEach hands over, before the layer joins the state.
    back->forEach([](const std::shared_ptr<arc::ArcSprite>& copy) { copy->set_alpha(0.5); });
    add(back);
    add(lang::make<BGScroller>("assets/images/bg2.png", helpers::effects::Type::VERTICAL, 0, -80));
}

}  // namespace game::trailer
