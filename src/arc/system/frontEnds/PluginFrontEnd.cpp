/*
 * Keeps one ordered list of global plugins and runs their update and draw in list order.
 * Construction creates the timer and tween managers, publishes them through static pointers and
 * lists them like other plugins. Adding compares simple class names, while lookup and removal by
 * type use instance checks. Plugins are destroyed by `destroyAll`; the remove methods merely drop
 * them from the list.
 */
#include "arc/system/frontEnds/PluginFrontEnd.h"

#include "arc/ArcG.h"
#include "arc/SignalFrontEnd.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "arc/util/ArcArrayUtil.h"
#include "arc/util/ArcStringUtil.h"
#include "lang/CallOut.h"

#include <typeinfo>
#include <utility>

namespace arc {
namespace {

/// The class name without its package; plugins are told apart by it.
std::string simpleClassName(const ArcBasic& plugin) {
    if (auto name = ArcStringUtil::getClassName(&plugin, true)) return *name;
    // This text depends on the compiler, so it serves for comparing plugins, not for display.
    return typeid(plugin).name();
}

}  // namespace

void PluginFrontEnd::construct() {
    // The signals have to exist by now for the manager to get the state-switch signal; otherwise
    // it gets null.
    ArcTimer::globalManager = lang::make<ArcTimerManager>(ArcG::signals ? ArcG::signals->preStateSwitch : nullptr);
    add(ArcTimer::globalManager);
    ArcTween::globalManager = lang::make<ArcTweenManager>();
    add(ArcTween::globalManager);
}

void PluginFrontEnd::destroyAll() {
    // The walk runs over the moved-out list, so a plugin that adds or removes others while being
    // destroyed does not disturb it.
    const lang::WalkList<std::shared_ptr<ArcBasic>> taken = std::move(list);
    for (const auto& plugin : taken) plugin->destroy();
    ArcTimer::globalManager = nullptr;
    ArcTween::globalManager = nullptr;
}

void PluginFrontEnd::addPlugin(const std::shared_ptr<ArcBasic>& plugin) {
    if (!plugin) return;
    std::string name = simpleClassName(*plugin);
    for (const auto& entry : list) {
        if (simpleClassName(*entry) == name) return;
    }
    list.push_back(plugin);
}

std::shared_ptr<ArcBasic> PluginFrontEnd::get(const lang::Class& type) const {
    for (const auto& plugin : list) {
        if (type.isInstance(plugin.get())) return plugin;
    }
    return nullptr;
}

std::shared_ptr<ArcBasic> PluginFrontEnd::remove(const std::shared_ptr<ArcBasic>& plugin) {
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == plugin) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    }
    return plugin;
}

bool PluginFrontEnd::removeType(const lang::Class& type) {
    bool removed = false;
    // Going down from the end keeps the unchecked indexes valid: erasing entry 2 of four moves
    // entry 3 into its place, and that one was checked already.
    for (size_t i = list.size(); i-- > 0;) {
        if (type.isInstance(list[i].get())) {
            list.erase(list.begin() + static_cast<long>(i));
            removed = true;
        }
    }
    return removed;
}

void PluginFrontEnd::update(double elapsed) {
    lang::CallOut guard(*this, lang::neverDestroyed);
    guard.each(list, [&](const auto& plugin) {
        if (plugin->get_exists() && plugin->get_active()) plugin->update(elapsed);
    });
}

void PluginFrontEnd::draw() {
    lang::CallOut guard(*this, lang::neverDestroyed);
    guard.each(list, [](const auto& plugin) {
        if (plugin->get_exists() && plugin->get_visible()) plugin->draw();
    });
}

}  // namespace arc
