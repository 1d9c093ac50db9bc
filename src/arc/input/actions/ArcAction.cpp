#include "arc/input/actions/ArcAction.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/input/actions/ArcActionInput.h"
#include "arc/util/ArcArrayUtil.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/CallOut.h"

namespace arc {
namespace {

int currentTicks() {
    return ArcG::game ? ArcG::game->ticks : 0;
}

}  // namespace

void ArcAction::initAction(ArcInputType inputType, const std::optional<std::string>& actionName) {
    type = inputType;
    name = actionName.value_or("");
    steamHandle = -1;
    triggered = false;
    inputs.emplace();
    _x.reset();
    _y.reset();
    _timestamp = 0;
    _checked = false;
    steamOriginsChanged = false;
}

bool ArcAction::check() {
    _x.reset();
    _y.reset();
    int ticks = currentTicks();
    if (_timestamp == ticks) {
        triggered = _checked;
        return _checked;
    }
    _timestamp = ticks;
    _checked = false;
    lang::CallOut guard(*this);
    // Last added first; every input is updated, also after a match, because some keep their own press state. An
    // input may take others out of the list, so the walk is of a copy, checked against the list as it is: none is
    // read twice, and none taken out is read. Not the guarded walk, which goes from the first entry to the last.
    const InputList walked = inputs ? *inputs : InputList();
    for (auto entry = walked.rbegin(); entry != walked.rend(); ++entry) {
        const std::shared_ptr<ArcActionInput>& input = *entry;
        if (!inputs || !ArcArrayUtil::contains(*inputs, input)) continue;
        if (input->destroyed) {
            remove(input);
            continue;
        }
        input->update();
        if (guard.destroyed()) return _checked;
        if (input->check(*this)) _checked = true;
        if (guard.destroyed()) return _checked;
    }
    triggered = _checked;
    return _checked;
}

void ArcAction::update() {
    check();
}

void ArcAction::onDestroy() {
    if (inputs) ArcDestroyUtil::destroyArray(&*inputs);
    inputs.reset();
}

bool ArcAction::match(const ArcAction& other) const {
    return name == other.name && steamHandle == other.steamHandle;
}

void ArcAction::remove(const std::shared_ptr<ArcActionInput>& input, bool destroy) {
    if (!input) return;
    if (inputs) {
        auto found = std::find(inputs->begin(), inputs->end(), input);
        if (found != inputs->end()) inputs->erase(found);
    }
    if (destroy) input->destroy();
}

void ArcAction::removeAll(bool destroy) {
    while (inputs && !inputs->empty()) remove(inputs->back(), destroy);
}

void ArcAction::addGenericInput(const std::shared_ptr<ArcActionInput>& input) {
    if (!inputs) inputs.emplace();
    if (!checkExists(input)) inputs->push_back(input);
}

bool ArcAction::checkExists(const std::shared_ptr<ArcActionInput>& input) const {
    return inputs && std::find(inputs->begin(), inputs->end(), input) != inputs->end();
}

std::string ArcAction::toString() const {
    return "ArcAction(" + arc::toString(type) + ") name:" + name;
}

}  // namespace arc
