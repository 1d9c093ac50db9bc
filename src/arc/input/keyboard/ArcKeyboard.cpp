/*
 * Sets up the keyboard's keys, turns a platform key event into a key code, and copies key states
 * out and back for replay. The correction table is static and shared, and construct copies it into
 * a per-object map, which resolveKeyCode searches by a text made of character code and key code.
 * Until construct has run that map is empty, so no code is corrected. The record and playback
 * methods work on the key objects directly and involve no events.
 */
#include "arc/input/keyboard/ArcKeyboard.h"

#include "lang/Object.h"

namespace arc {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for callers.
const std::vector<std::pair<std::string, int>>& ArcKeyboard::nativeCorrectionTable() {
    static const std::vector<std::pair<std::string, int>> table = {
        {"0_64", ArcKey::INSERT},
        {"0_65", ArcKey::END},
        {"0_67", ArcKey::PAGEDOWN},
        {"0_69", ArcKey::NONE},
        {"0_73", ArcKey::PAGEUP},
        {"0_266", ArcKey::DELETE},
        {"123_222", ArcKey::LBRACKET},
        {"125_187", ArcKey::RBRACKET},
        {"126_233", ArcKey::GRAVEACCENT},
        {"0_80", ArcKey::F1},
        {"0_81", ArcKey::F2},
        {"0_82", ArcKey::F3},
        {"0_83", ArcKey::F4},
        {"0_84", ArcKey::F5},
        {"0_85", ArcKey::F6},
        {"0_86", ArcKey::F7},
        {"0_87", ArcKey::F8},
        {"0_88", ArcKey::F9},
        {"0_89", ArcKey::F10},
        {"0_90", ArcKey::F11},
        {"48_224", ArcKey::ZERO},
        {"49_38", ArcKey::ONE},
        {"50_233", ArcKey::TWO},
        {"51_34", ArcKey::THREE},
        {"52_222", ArcKey::FOUR},
        {"53_40", ArcKey::FIVE},
        {"54_189", ArcKey::SIX},
        {"55_232", ArcKey::SEVEN},
        {"56_95", ArcKey::EIGHT},
        {"57_231", ArcKey::NINE},
        {"48_64", ArcKey::NUMPADZERO},
        {"49_65", ArcKey::NUMPADONE},
        {"50_66", ArcKey::NUMPADTWO},
        {"51_67", ArcKey::NUMPADTHREE},
        {"52_68", ArcKey::NUMPADFOUR},
        {"53_69", ArcKey::NUMPADFIVE},
        {"54_70", ArcKey::NUMPADSIX},
        {"55_71", ArcKey::NUMPADSEVEN},
        {"56_72", ArcKey::NUMPADEIGHT},
        {"57_73", ArcKey::NUMPADNINE},
        {"43_75", ArcKey::NUMPADPLUS},
        {"45_77", ArcKey::NUMPADMINUS},
        {"47_79", ArcKey::SLASH},
        {"46_78", ArcKey::NUMPADPERIOD},
        {"42_74", ArcKey::NUMPADMULTIPLY},
    };
    return table;
}

void ArcKeyboard::construct(std::shared_ptr<dais::Stage> stage) {
    ArcKeyManager::construct([](int status, ArcKeyManager* manager) { return lang::make<ArcKeyList>(status, manager); },
                             std::move(stage));
    for (const auto& [name, code] : ArcKey::entries()) {
        // ANY and NONE name no single key, so they get no press state of their own.
        if (code == ArcKey::ANY || code == ArcKey::NONE) continue;
        addKey(code);
    }
    _nativeCorrection.clear();
    // On a repeated text emplace keeps the earlier entry, so the table's order would decide
    // between duplicates.
    for (const auto& [text, code] : nativeCorrectionTable()) _nativeCorrection.emplace(text, code);
}

int ArcKeyboard::resolveKeyCode(dais::KeyboardEvent& event) {
    // The platform reports letters by their own codes; a letter whose character is unknown (0, as on layouts
    // without Latin letters) must stay that letter instead of turning into a navigation or function key.
    if (event.charCode == 0 && event.keyCode >= ArcKey::A && event.keyCode <= ArcKey::Z) return event.keyCode;
    // Character code 48 with key code 224 makes "48_224", which the table turns into ZERO. A pair
    // without an entry keeps the event's own key code.
    auto found = _nativeCorrection.find(std::to_string(event.charCode) + "_" + std::to_string(event.keyCode));
    return found != _nativeCorrection.end() ? found->second : event.keyCode;
}

std::optional<std::vector<std::shared_ptr<CodeValuePair>>> ArcKeyboard::record() const {
    std::optional<std::vector<std::shared_ptr<CodeValuePair>>> pairs;
    for (const InputPtr& key : keyInputs()) {
        if (!key || !key->get_pressed()) continue;
        // The list is created at the first key found down, so a returned list always holds at
        // least one pair.
        if (!pairs) pairs.emplace();
        pairs->push_back(lang::make<CodeValuePair>(key->ID, key->current));
    }
    return pairs;
}

void ArcKeyboard::playback(const std::vector<std::shared_ptr<CodeValuePair>>& record) {
    for (const auto& pair : record) {
        // The state is written straight into the key, without going through a press or release.
        // Keys the record does not name keep the state they had.
        if (InputPtr key = getKey(pair->code)) key->current = pair->value;
    }
}

}  // namespace arc
