#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "arc/input/ArcKeyManager.h"
#include "arc/input/keyboard/ArcKeyList.h"
#include "arc/input/replay/CodeValuePair.h"

namespace arc {

/// The keyboard, `ArcG::keys`: one press state for each of the 93 named keys, queried by code (`checkStatus`) or
/// through the lists (`pressed->get_A()`). Native key codes of a few keys are corrected to the named codes.
class ArcKeyboard : public ArcKeyManager<ArcKeyList> {
public:
    static constexpr const char* CLASS_NAME = "arc.input.keyboard.ArcKeyboard";

    /// The correction entries in the order they are entered: "charCode_keyCode" and the key code it stands for.
    static const std::vector<std::pair<std::string, int>>& nativeCorrectionTable();

protected:
    friend struct lang::MakeAccess;
    /// Listens on `stage` (the application's stage when null) and makes the 93 keys in the name list's order.
    void construct(std::shared_ptr<dais::Stage> stage = nullptr);

public:
    int  resolveKeyCode(dais::KeyboardEvent& event) override;
    void onKeyDown(dais::KeyboardEvent& event) override { ArcKeyManager::onKeyDown(event); }
    void onKeyUp(dais::KeyboardEvent& event) override { ArcKeyManager::onKeyUp(event); }

    /// The keys that are down with their states, in key-list order; none when no key is down.
    std::optional<std::vector<std::shared_ptr<CodeValuePair>>> record() const;
    /// Writes each pair's state into its key (`last` unchanged); pairs of unknown codes are skipped.
    void playback(const std::vector<std::shared_ptr<CodeValuePair>>& record);

private:
    friend struct ArcKeyboardTestAccess;

    /// "charCode_keyCode" to the key code it stands for; filled once by construct.
    std::unordered_map<std::string, int> _nativeCorrection;
};

}  // namespace arc
