#pragma once

#include <map>
#include <optional>
#include <string>

namespace keel {

/// How the window's OpenGL context is made. Nullable fields are null when a caller's conversion failed.
struct ContextAttributes {
    std::optional<int>         antialiasing = 0;  ///< multisampling is not offered: any value draws without it
    std::optional<int>         background = 0;    ///< 0xRRGGBB the stage is cleared to; null: black
    std::optional<int>         colorDepth = 32;
    bool                       depth = true;
    bool                       hardware = true;
    bool                       stencil = true;
    std::optional<std::string> type;
    bool                       vsync = true;  ///< where the driver offers it
    std::optional<std::string> version;
};

/// The record a window is created from. Null width or height open the default 832 x 480; null x or y centre.
struct WindowAttributes {
    bool                               allowHighDPI = false;
    bool                               alwaysOnTop = false;
    bool                               borderless = false;
    int                                frameRate = 60;
    bool                               fullscreen = false;
    std::optional<int>                 height = 480;
    bool                               hidden = false;
    bool                               maximized = false;
    bool                               minimized = false;
    std::map<std::string, std::string> parameters;
    bool                               resizable = false;
    std::string                        title = "Veltrane";
    std::optional<int>                 width = 832;
    std::optional<int>                 x;
    std::optional<int>                 y;
    ContextAttributes                  context;
};

}  // namespace keel
