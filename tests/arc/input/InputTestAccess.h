#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "arc/input/ArcKeyManager.h"
#include "arc/input/ArcPointer.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/input/mouse/ArcMouse.h"

namespace arc {

/// The key inputs by code, as a key manager looks them up.
struct ArcKeyManagerTestAccess {
    template <class KeyList>
    static const std::unordered_map<int, typename ArcKeyManager<KeyList>::InputPtr>& keysByCode(
        const ArcKeyManager<KeyList>& manager) {
        return manager._keyListMap;
    }
};

/// The keyboard's native key-code correction, as construct filled it.
struct ArcKeyboardTestAccess {
    static const std::unordered_map<std::string, int>& nativeCorrection(const ArcKeyboard& keys) {
        return keys._nativeCorrection;
    }
};

/// Puts a pointer at a global position in game pixels without going through the platform's scale.
struct ArcPointerTestAccess {
    static void setGlobalScreenX(ArcPointer& pointer, int x) { pointer._globalScreenX = x; }
    static void setGlobalScreen(ArcPointer& pointer, int x, int y) {
        pointer._globalScreenX = x;
        pointer._globalScreenY = y;
    }
};

/// The mouse's cursor image and its wheel flag, which a wheel event sets.
struct ArcMouseTestAccess {
    static const std::shared_ptr<dais::Bitmap>& cursor(const ArcMouse& mouse) { return mouse._cursor; }
    static bool                                 wheelUsed(const ArcMouse& mouse) { return mouse._wheelUsed; }
    static void                                 setWheelUsed(ArcMouse& mouse) { mouse._wheelUsed = true; }
};

}  // namespace arc
