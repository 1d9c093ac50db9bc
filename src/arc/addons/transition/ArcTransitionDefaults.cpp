/*
 * Looks up the holder of the default transition settings by its class in the plugin list, and
 * creates it on demand as an inactive, invisible plugin.
 */
#include "arc/addons/transition/ArcTransitionDefaults.h"

#include "arc/ArcG.h"
#include "arc/addons/transition/TransitionData.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "lang/Class.h"
#include "lang/Object.h"

namespace arc {

std::shared_ptr<ArcTransitionDefaults> ArcTransitionDefaults::find() {
    if (!ArcG::plugins) return nullptr;
    return std::dynamic_pointer_cast<ArcTransitionDefaults>(
        ArcG::plugins->get(lang::Class::of<ArcTransitionDefaults>()));
}

std::shared_ptr<ArcTransitionDefaults> ArcTransitionDefaults::findOrAdd() {
    if (!ArcG::plugins) return nullptr;
    // Searching first keeps a second call from adding another holder, so an in-setting and a later
    // out-setting end up on the same object.
    if (auto found = find()) return found;
    auto made = lang::make<ArcTransitionDefaults>();
    // Nothing to run each step: the plugin list only keeps it.
    made->set_active(false);
    made->set_visible(false);
    return ArcG::plugins->add(made);
}

void ArcTransitionDefaults::onDestroy() {
    ArcBasic::onDestroy();
    transIn = nullptr;
    transOut = nullptr;
}

}  // namespace arc
