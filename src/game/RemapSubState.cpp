/*
 * Waits for one input, reports it through `sigRemapped` and closes itself. Each opening restarts
 * the delay and rewrites the prompt; `update` then tries ESCAPE, the gamepad and the keyboard in
 * that order, so a gamepad button wins over a key in the same frame. `_myKey` is also the latch:
 * once an input is taken, no other is reported until `onClose` sets it back to -1.
 */
#include "game/RemapSubState.h"

#include <algorithm>
#include <cctype>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/math/ArcPoint.h"
#include "arc/text/ArcText.h"
#include "arc/text/ArcTextFormat.h"
#include "game/helpers/ControlBox.h"
#include "lang/CallOut.h"

namespace game {
namespace {

std::string upper(std::string text) {
    // `toupper` is undefined for negative values other than EOF, hence the unsigned parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

void RemapSubState::construct() {
    ArcSubState::construct(0);
    // Made here and not in `create`, because the owner connects to it right after construction,
    // before the prompt is opened.
    sigRemapped = lang::make<arc::ArcSignal3<std::string, int, bool>>();
    openCallback = lang::Callback<void()>::bind(this, &RemapSubState::onOpen);
    closeCallback = lang::Callback<void()>::bind(this, &RemapSubState::onClose);
}

void RemapSubState::create() {
    ArcSubState::create();
    _bg = lang::make<arc::ArcSprite>(0, 0, std::string("assets/images/gui/pausebg.png"));
    _bg->scrollFactor->set(0, 0);
    _bg->screenCenter();
    _msg = lang::make<arc::ArcText>(_bg->get_x() + 8, _bg->get_y() + 8, _bg->get_width() - 16,
                                    "Press a key for " + upper(currentAction));
    _msg->set_alignment("center");
    _msg->set_font(std::string("assets/fonts/ARCADE_N.TTF"));
    _msg->set_y(_bg->get_y() + _bg->get_height() * 0.5 - _msg->get_height() * 0.5 - 8);
    add(_bg);
    add(_msg);
}

void RemapSubState::onOpen() {
    _delayTimer = DELAY_TIME;
    if (_msg) showPrompt();
}

void RemapSubState::showPrompt() {
    const std::string text = "Press a key for " + upper(currentAction);
    _msg->set_color(0xFFDBDBEA);
    _msg->set_text(text);
    // The format covers the action name at the end: "Press a key for JUMP" has 20 characters, 4 of
    // them the name, so it runs from 16 to 20. This relies on `upper` keeping the length.
    _msg->addFormat(lang::make<arc::ArcTextFormat>(0xFFFFFFFF), static_cast<int>(text.size() - currentAction.size()),
                    static_cast<int>(text.size()));
}

void RemapSubState::onClose() {
    currentAction = "";
    _myKey = -1;
}

void RemapSubState::update(double elapsed) {
    ArcSubState::update(elapsed);
    // The press that chose the menu entry may still be held, and the key scan below takes held
    // keys, not just new ones; without the delay it could be bound at once.
    if (_delayTimer > 0) {
        _delayTimer -= elapsed;
        return;
    }
    auto keys = arc::ArcG::keys;
    if (keys) {
        auto escape = keys->getKey(ESCAPE);
        if (escape && escape->get_justPressed()) {
            close();
            return;
        }
    }
    if (_myKey >= 0) return;
    // A listener of the remap may destroy this substate or make its parent drop it.
    lang::CallOut guard(*this);
    if (auto pad = helpers::ControlBox::get_instance()->get_gamepad()) {
        const int raw = pad->firstJustPressedRawID();
        // The mapped ID is reported, not the device's raw one. Without a mapping the result is -1
        // and the keyboard gets its turn.
        _myKey = pad->mapping ? pad->mapping->getID(raw) : -1;
        if (_myKey >= 0) {
            sigRemapped->dispatch(currentAction, _myKey, true);
            if (!guard.destroyed()) close();
            return;
        }
    }
    if (!keys) return;
    _keyArray.clear();
    for (const auto& key : keys->keyInputs()) {
        if (key->get_pressed()) _keyArray.push_back(key->ID);
    }
    if (_keyArray.empty()) return;
    // With several keys down, the first in the keyboard's own order is taken, whichever was
    // pressed first.
    _myKey = _keyArray.front();
    sigRemapped->dispatch(currentAction, _myKey, false);
    if (!guard.destroyed()) close();
}

void RemapSubState::onDestroy() {
    if (sigRemapped) sigRemapped->removeAll();
    _msg = nullptr;
    _bg = nullptr;
    ArcSubState::onDestroy();
}

}  // namespace game
