#pragma once

namespace dais {

/// The operating system's mouse cursor over the window.
class Mouse {
public:
    static void show();
    static void hide();
    /// Whether the cursor is shown (the last show or hide; shown at start).
    static bool isShown();
};

}  // namespace dais
