#pragma once

#include "arc/addons/debug/Window.h"

namespace arc {

/// Sets the id the next window without a close button takes, so a test can stand for a later start.
struct WindowTestAccess {
    static void setWindowAmount(int amount) { Window::WINDOW_AMOUNT = amount; }
};

}  // namespace arc
