#pragma once

namespace dais {

/// The operating system's mouse cursor over the window.
class Mouse {
public:
    static void show();
    static void hide();
};

}  // namespace dais
