#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "arc/input/ArcInput.h"
#include "arc/input/IArcInputManager.h"
#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "lang/CallOut.h"
#include "lang/Connection.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace arc {

/// Turns the stage's key events into one press state per key and answers which keys are in which state. Key events
/// change the states at once; `update` advances them once per game step. Keys are integer codes; `KeyList` is the
/// type of the three state views `pressed`, `justPressed` and `justReleased`.
template <class KeyList>
class ArcKeyManager : public lang::Object, public IArcInputManager {
public:
    using KeyListFactory = std::function<std::shared_ptr<KeyList>(int, ArcKeyManager*)>;
    using InputPtr = std::shared_ptr<ArcInput>;

    ~ArcKeyManager() override = default;

protected:
    friend struct lang::MakeAccess;
    /// Listens to "keyDown" and "keyUp" on `stage` (the application's stage when null), then makes the three lists.
    void construct(const KeyListFactory& factory, std::shared_ptr<dais::Stage> stage = nullptr) {
        enabled = true;
        if (!stage) stage = dais::Lib::getStage();
        _stage = stage;
        if (stage) {
            _stageListeners +=
                stage->connect(dais::KeyboardEvent::KEY_DOWN, dais::listener(this, &ArcKeyManager::onKeyDown));
            _stageListeners +=
                stage->connect(dais::KeyboardEvent::KEY_UP, dais::listener(this, &ArcKeyManager::onKeyUp));
        }
        pressed = factory(ArcInput::PRESSED, this);
        justPressed = factory(ArcInput::JUST_PRESSED, this);
        justReleased = factory(ArcInput::JUST_RELEASED, this);
    }

public:
    /// While false, key events change no key (listed keys are still stopped).
    bool enabled = true;
    /// Keys whose events are stopped from reaching other listeners.
    std::vector<int>         preventDefaultKeys;
    std::shared_ptr<KeyList> pressed;
    std::shared_ptr<KeyList> justPressed;
    std::shared_ptr<KeyList> justReleased;
    /// Every key input, in key-list order; empty after `destroy`.
    const std::vector<InputPtr>& keyInputs() const { return _keyListArray.items(); }

    // the stage's listeners
    virtual void onKeyUp(dais::KeyboardEvent& event) { applyEvent(event, false); }
    virtual void onKeyDown(dais::KeyboardEvent& event) { applyEvent(event, true); }
    /// The key code an event stands for.
    virtual int resolveKeyCode(dais::KeyboardEvent& event) { return event.keyCode; }

    /// Stops the event when its key is listed in `preventDefaultKeys`; an event of no key is never stopped.
    void handlePreventDefaultKeys(int keyCode, dais::KeyboardEvent& event) {
        InputPtr key = getKey(keyCode);
        if (!key) return;
        if (std::find(preventDefaultKeys.begin(), preventDefaultKeys.end(), key->ID) != preventDefaultKeys.end()) {
            event.stopImmediatePropagation();
            event.stopPropagation();
        }
    }
    /// Presses (`down`) or releases the key with this code; nothing for a code without a key.
    void updateKeyStates(int keyCode, bool down) {
        InputPtr key = getKey(keyCode);
        if (!key) return;
        if (down) {
            key->press();
        } else {
            key->release();
        }
    }

    // queries
    /// Null for a code without a key.
    InputPtr getKey(int keyCode) const {
        auto found = _keyListMap.find(keyCode);
        return found != _keyListMap.end() ? found->second : nullptr;
    }
    /// True when a key has this code and is in `state`; false for every code without a key (ANY and NONE too).
    bool checkStatus(int keyCode, int state) const {
        InputPtr key = getKey(keyCode);
        return key && key->hasState(state);
    }
    /// True when any code of the list names a key in `state`.
    bool checkKeyArrayState(const std::vector<int>& keyCodes, int state) const {
        for (int code : keyCodes) {
            if (checkStatus(code, state)) return true;
        }
        return false;
    }
    bool anyPressed(const std::vector<int>& keyCodes) const { return checkKeyArrayState(keyCodes, ArcInput::PRESSED); }
    bool anyJustPressed(const std::vector<int>& keyCodes) const {
        return checkKeyArrayState(keyCodes, ArcInput::JUST_PRESSED);
    }
    bool anyJustReleased(const std::vector<int>& keyCodes) const {
        return checkKeyArrayState(keyCodes, ArcInput::JUST_RELEASED);
    }
    /// The code of the first key (in key-list order) that is down; -1 when none is.
    int firstPressed() const {
        return firstWhere([](int s) { return s == ArcInput::PRESSED || s == ArcInput::JUST_PRESSED; });
    }
    int firstJustPressed() const {
        return firstWhere([](int s) { return s == ArcInput::JUST_PRESSED; });
    }
    int firstJustReleased() const {
        return firstWhere([](int s) { return s == ArcInput::JUST_RELEASED; });
    }
    /// Every key that is down (pressed or just pressed), in key-list order.
    std::vector<InputPtr> getIsDown() const {
        std::vector<InputPtr> down;
        for (size_t i = 0; i < _keyListArray.size(); ++i) {
            const InputPtr& key = _keyListArray[i];
            if (key && key->get_pressed()) down.push_back(key);
        }
        return down;
    }
    /// True when a code of the list is the event's key or ANY (-2), which matches every event.
    bool inKeyArray(const std::vector<int>& keyCodes, dais::KeyboardEvent& event) {
        int code = resolveKeyCode(event);
        for (int listed : keyCodes) {
            if (listed == code || listed == -2) return true;
        }
        return false;
    }

    // the input manager's operations
    void update() override {
        lang::CallOut guard(*this);
        guard.each(_keyListArray, [](ArcInput& key) { key.update(); });
    }
    /// Releases every key: keys that were down read just released for one step.
    void reset() override {
        for (size_t i = 0; i < _keyListArray.size(); ++i) {
            if (_keyListArray[i]) _keyListArray[i]->release();
        }
    }
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    /// Whether a text field of the stage listened to takes typed text now: its keys are text then, not hotkeys.
    bool get_typingText() const {
        auto stage = _stage.lock();
        return stage && stage->get_textInput();
    }
    /// Drops every key and stops listening to the stage; the lists stay and answer false from then on.
    void onDestroy() override {
        _stageListeners.disconnectAll();
        _stage.reset();
        _keyListArray.clear();
        _keyListMap.clear();
    }

protected:
    /// Adds a key input for the code, at the end of the key-list order.
    void addKey(int keyCode) {
        auto key = lang::make<ArcInput>(keyCode);
        _keyListArray.push_back(key);
        _keyListMap[keyCode] = key;
    }

private:
    friend struct ArcKeyManagerTestAccess;

    lang::WalkList<InputPtr> _keyListArray;
    /// The same inputs by code.
    std::unordered_map<int, InputPtr> _keyListMap;

    void applyEvent(dais::KeyboardEvent& event, bool down) {
        int code = resolveKeyCode(event);
        handlePreventDefaultKeys(code, event);
        if (enabled) updateKeyStates(code, down);
    }
    template <class Test>
    int firstWhere(Test test) const {
        for (size_t i = 0; i < _keyListArray.size(); ++i) {
            const InputPtr& key = _keyListArray[i];
            if (key && test(key->current)) return key->ID;
        }
        return -1;
    }
    std::weak_ptr<dais::Stage> _stage;
    /// "keyDown" and "keyUp" on the stage; cut by destroy, or with a manager dropped without it.
    lang::Connections _stageListeners;
};

}  // namespace arc
