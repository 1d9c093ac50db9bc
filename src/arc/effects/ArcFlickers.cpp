/*
 * Keeps the books for running flickers: a map from object to its flicker, and a pool of spare
 * ones. A flicker goes out through `take`, is filed by `bind`, and comes back through `release`,
 * which its own `stop` or completion calls. State switches stop the running flickers but keep the
 * set; a game reset also takes the set out of the plugin list and destroys it.
 */
#include "arc/effects/ArcFlickers.h"

#include <vector>

#include "arc/ArcG.h"
#include "arc/SignalFrontEnd.h"
#include "arc/effects/ArcFlicker.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "lang/Class.h"

namespace arc {

std::shared_ptr<ArcFlickers> ArcFlickers::find() {
    if (!ArcG::plugins) return nullptr;
    return std::dynamic_pointer_cast<ArcFlickers>(ArcG::plugins->get(lang::Class::of<ArcFlickers>()));
}

std::shared_ptr<ArcFlickers> ArcFlickers::findOrAdd() {
    if (!ArcG::plugins) return nullptr;
    if (auto found = find()) return found;
    return ArcG::plugins->add(lang::make<ArcFlickers>());
}

void ArcFlickers::construct() {
    // Nothing to run each step: the flickers run on their timers.
    set_active(false);
    set_visible(false);
    if (!ArcG::signals) return;
    if (const auto& signal = ArcG::signals->preStateSwitch)
        _preStateSwitch = signal->connect(this, &ArcFlickers::stopAll);
    if (const auto& signal = ArcG::signals->preGameReset)
        _preGameReset = signal->connect(this, &ArcFlickers::onGameReset);
}

void ArcFlickers::onGameReset() {
    if (ArcG::plugins) ArcG::plugins->remove(self<ArcFlickers>());
    destroy();
}

std::shared_ptr<ArcFlicker> ArcFlickers::take() {
    std::shared_ptr<ArcFlicker> flicker = _spare.get();
    // Set on every take, since `ArcFlicker::release` finds its way back through this link and
    // destroys the flicker when the link has expired.
    flicker->_flickers = self<ArcFlickers>();
    return flicker;
}

std::shared_ptr<ArcFlicker> ArcFlickers::boundTo(const ArcObject* object) const {
    auto found = _bound.find(object);
    return found == _bound.end() ? nullptr : found->second;
}

void ArcFlickers::bind(const ArcObject* object, const std::shared_ptr<ArcFlicker>& flicker) {
    _bound[object] = flicker;
}

void ArcFlickers::release(const ArcObject* object, const std::shared_ptr<ArcFlicker>& flicker) {
    if (object) {
        auto found = _bound.find(object);
        // The entry goes only if it still holds this very flicker, so a late release cannot unbind
        // a newer one on the same object.
        if (found != _bound.end() && found->second == flicker) _bound.erase(found);
    }
    // A set being destroyed keeps no spares: the flicker is only destroyed.
    if (isDestroyed()) {
        flicker->destroy();
    } else {
        _spare.put(flicker);
    }
}

void ArcFlickers::stopAll() {
    // Each `stop` ends in `release`, which erases from `_bound`; looping over a copy keeps the
    // iteration valid and holds the flickers meanwhile.
    std::vector<std::shared_ptr<ArcFlicker>> running;
    running.reserve(_bound.size());
    for (const auto& [object, flicker] : _bound) running.push_back(flicker);
    for (const auto& flicker : running) flicker->stop();
}

void ArcFlickers::onDestroy() {
    _preStateSwitch.disconnect();
    _preGameReset.disconnect();
    stopAll();
    _bound.clear();
    _spare.clear();
    ArcBasic::onDestroy();
}

}  // namespace arc
