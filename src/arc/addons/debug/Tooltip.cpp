#include "arc/addons/debug/Tooltip.h"

#include "arc/addons/debug/TooltipOverlay.h"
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
    std::erase_if(_tooltips, [](const auto& tooltip) { return tooltip.expired(); });
    for (const auto& weak : _tooltips) {
        auto tooltip = weak.lock();
        if (!tooltip->get_parent()) container->addChild(tooltip);
    }
}

std::shared_ptr<TooltipOverlay> Tooltip::add(const std::shared_ptr<dais::Sprite>& owner, const std::string& text) {
    auto tooltip = lang::make<TooltipOverlay>(owner, text);
    // Before `init` there is no container yet: the tooltip waits outside the display list and moves in then.
    if (auto container = _container.lock()) container->addChild(tooltip);
    std::erase_if(_tooltips, [](const auto& tooltip) { return tooltip.expired(); });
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
