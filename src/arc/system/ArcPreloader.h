#pragma once

#include <memory>

#include "arc/system/ArcBasePreloader.h"

namespace dais {
class Bitmap;
class TextField;
}  // namespace dais

namespace arc {

/// The engine's loading screen: a dark blue picture at double size with a glowing engine logo, a progress bar, a
/// version-and-percent line, a corner vignette and scan lines, faded in steps keyed to the fraction shown.
class ArcPreloader : public ArcBasePreloader {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcPreloader";

protected:
    friend struct lang::MakeAccess;
    void construct(double minDisplayTime = 0);

public:
    void create() override;
    void update(double percent) override;
    /// Takes the picture off the screen and lets go of its parts.
    void onDestroy() override;

    // read by tests
    const std::shared_ptr<dais::Sprite>&    get_buffer() const { return _buffer; }
    const std::shared_ptr<dais::Bitmap>&    get_bar() const { return _bmpBar; }
    const std::shared_ptr<dais::TextField>& get_text() const { return _text; }
    const std::shared_ptr<dais::Sprite>&    get_logo() const { return _logo; }
    const std::shared_ptr<dais::Sprite>&    get_logoGlow() const { return _logoGlow; }

private:
    /// The stage size in the buffer's units, measured by `create`.
    int                              _width = 0;
    int                              _height = 0;
    std::shared_ptr<dais::Sprite>    _buffer;
    std::shared_ptr<dais::Bitmap>    _bmpBar;
    std::shared_ptr<dais::TextField> _text;
    std::shared_ptr<dais::Sprite>    _logo;
    std::shared_ptr<dais::Sprite>    _logoGlow;
};

}  // namespace arc
