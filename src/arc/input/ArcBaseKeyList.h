#pragma once

#include "lang/Object.h"

namespace arc {

template <class KeyList>
class ArcKeyManager;

/// A view of a key manager for one press state: whether a key, or any key, is in that state. It stores no state of
/// its own and asks the manager at every query.
template <class KeyList>
class ArcBaseKeyList : public lang::Object {
public:
    ArcBaseKeyList() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int status, ArcKeyManager<KeyList>* manager) {
        this->status = status;
        keyManager = manager;
    }

public:
    /// The press state tested: -1 just released, 1 pressed, 2 just pressed.
    int status = 0;
    /// The manager holds this list and outlives it.
    ArcKeyManager<KeyList>* keyManager = nullptr;

    /// Whether the key with this code is in the list's state; false for a code without a key (ANY, NONE too).
    bool check(int keyCode) const { return keyManager->checkStatus(keyCode, status); }

    /// Whether any key of the manager is in the list's state.
    bool get_ANY() const {
        const auto& keys = keyManager->keyInputs();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] && keyManager->checkStatus(keys[i]->ID, status)) return true;
        }
        return false;
    }
};

}  // namespace arc
