#pragma once

#include "arc/input/ArcBaseKeyList.h"
#include "arc/input/ArcKeyManager.h"
#include "arc/input/keyboard/ArcKey.h"

namespace arc {

/// A keyboard key list with one query per named key: `ArcG::keys->justPressed->get_SPACE()`.
class ArcKeyList : public ArcBaseKeyList<ArcKeyList> {
public:
    static constexpr const char* CLASS_NAME = "arc.input.keyboard.ArcKeyList";

#define ARC_KEY_QUERY(name, code) \
    bool get_##name() const {     \
        return check(code);       \
    }
    ARC_KEYS(ARC_KEY_QUERY)
#undef ARC_KEY_QUERY
};

}  // namespace arc
