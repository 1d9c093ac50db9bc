#include "arc/system/frontEnds/InputFrontEnd.h"

#include <typeinfo>

#include "arc/util/ArcStringUtil.h"
#include "lang/CallOut.h"
#include "lang/Step.h"

namespace arc {
namespace {

/// The class name without its package; managers are told apart by it.
std::string simpleClassName(const IArcInputManager& manager) {
    if (const auto* object = dynamic_cast<const lang::Object*>(&manager)) {
        if (auto name = ArcStringUtil::getClassName(object, true)) return *name;
    }
    return typeid(manager).name();
}

}  // namespace

void InputFrontEnd::addManager(const std::shared_ptr<IArcInputManager>& manager) {
    if (!manager) return;
    std::string name = simpleClassName(*manager);
    for (const auto& entry : list) {
        if (entry && simpleClassName(*entry) == name) return;
    }
    list.push_back(manager);
}

bool InputFrontEnd::replaceManager(const std::shared_ptr<IArcInputManager>& oldManager,
                                   const std::shared_ptr<IArcInputManager>& newManager) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == oldManager) {
            list.set(i, newManager);
            return true;
        }
    }
    return false;
}

void InputFrontEnd::forEachManager(void (IArcInputManager::*step)()) {
    // A manager's call (an action's callback, say) may take managers out of the list, put others in, destroy this
    // front end or drop it.
    lang::CallOut guard(*this);
    guard.each(
        list, [step](IArcInputManager& manager) { (manager.*step)(); }, lang::Added::Step);
}

void InputFrontEnd::reset() {
    forEachManager(&IArcInputManager::reset);
}

void InputFrontEnd::update() {
    forEachManager(&IArcInputManager::update);
}

void InputFrontEnd::onFocus() {
    forEachManager(&IArcInputManager::onFocus);
}

void InputFrontEnd::onFocusLost() {
    forEachManager(&IArcInputManager::onFocusLost);
}

void InputFrontEnd::onStateSwitch() {
    if (resetOnStateSwitch) reset();
}

void InputFrontEnd::onDestroy() {
    // The walk of the guarded loops, which would stop at once here, since this front end is destroyed already: a
    // manager's destroy may change the list like any call.
    lang::Step                                              step;
    lang::WalkList<std::shared_ptr<IArcInputManager>>::Walk walk(list, lang::Added::Wait);
    while (const auto* slot = walk.next()) {
        if (const std::shared_ptr<IArcInputManager> manager = *slot) manager->destroy();
    }
}

}  // namespace arc
