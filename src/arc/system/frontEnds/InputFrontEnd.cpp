#include "arc/system/frontEnds/InputFrontEnd.h"

#include <typeinfo>

#include "arc/util/ArcStringUtil.h"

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
    for (auto& entry : list) {
        if (entry == oldManager) {
            entry = newManager;
            return true;
        }
    }
    return false;
}

void InputFrontEnd::reset() {
    for (size_t i = 0; i < list.size(); ++i) list[i]->reset();
}

void InputFrontEnd::update() {
    for (size_t i = 0; i < list.size(); ++i) list[i]->update();
}

void InputFrontEnd::onFocus() {
    for (size_t i = 0; i < list.size(); ++i) list[i]->onFocus();
}

void InputFrontEnd::onFocusLost() {
    for (size_t i = 0; i < list.size(); ++i) list[i]->onFocusLost();
}

void InputFrontEnd::onStateSwitch() {
    if (resetOnStateSwitch) reset();
}

void InputFrontEnd::onDestroy() {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]) list[i]->destroy();
    }
}

}  // namespace arc
