#include "arc/addons/debug/Tooltip.h"

#include "arc/addons/debug/TooltipOverlay.h"
#include "lang/CallOut.h"
#include "lang/Object.h"

namespace arc {
namespace {

/// By identity, so a tooltip whose owner is gone never passes for one made without an owner.
bool sameOwner(const std::weak_ptr<dais::Sprite>& held, const std::shared_ptr<dais::Sprite>& owner) {
    return !held.owner_before(owner) && !owner.owner_before(held);
}

}  // namespace

void Tooltip::init(const std::shared_ptr<dais::Sprite>& container) {
    _container = container;
    if (!container) return;
    // Each arrival is told to the listeners of the tooltip and of the container, which may remove tooltips or add
    // some, let one go before its turn, or take the container away (with another `init`, or by dropping its owner,
    // which may be the very one the argument refers to): each tooltip still alive at its turn moves in, until the
    // container is no longer the tooltips' own.
    const std::shared_ptr<dais::Sprite> into = container;
    lang::CallOut                       guard(*into, lang::neverDestroyed);
    _tooltips.erase_if([](const auto& tooltip) { return tooltip.expired(); });
    guard.each(_tooltips, [&into](const std::weak_ptr<TooltipOverlay>& weak) {
        if (_container.lock() != into) return false;
        auto tooltip = weak.lock();
        if (tooltip && !tooltip->isDestroyed() && !tooltip->get_parent()) into->addChild(tooltip);
        return true;
    });
}

std::shared_ptr<TooltipOverlay> Tooltip::add(const std::shared_ptr<dais::Sprite>& owner, const std::string& text) {
    auto tooltip = lang::make<TooltipOverlay>(owner, text);
    // Before `init` there is no container yet: the tooltip waits outside the display list and moves in then.
    if (auto container = _container.lock()) container->addChild(tooltip);
    _tooltips.erase_if([](const auto& tooltip) { return tooltip.expired(); });
    _tooltips.push_back(tooltip);
    return tooltip;
}

bool Tooltip::remove(const std::shared_ptr<dais::Sprite>& owner) {
    for (auto it = _tooltips.begin(); it != _tooltips.end(); ++it) {
        auto tooltip = it->lock();
        if (!tooltip || !sameOwner(tooltip->owner, owner)) continue;
        _tooltips.erase(it);
        tooltip->destroy();
        // An emptied overlay left in the container would stay there for good.
        if (auto* parent = tooltip->get_parent()) parent->removeChild(tooltip);
        return true;
    }
    return false;
}

}  // namespace arc
