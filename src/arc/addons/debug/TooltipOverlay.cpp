/*
 * Draws a hint box from two tiny bitmaps and a text field, and ties its visibility to the pointer
 * entering and leaving an owner. Text and size changes go through updateSize, which stretches the
 * bitmaps to fit. Showing the box goes through setVisible, which raises it above its siblings and
 * then pushes it back inside the stage. The owner is held weakly, so the tooltip does not keep it
 * alive.
 */
#include "arc/addons/debug/TooltipOverlay.h"

#include <cmath>

#include "arc/addons/debug/DebuggerUtil.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/Lib.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "dais/events/MouseEvent.h"
#include "dais/text/TextField.h"
#include "lang/Num.h"
#include "lang/Object.h"

namespace arc {

void TooltipOverlay::construct(const std::shared_ptr<dais::Sprite>& ownerSprite, const std::string& text, double width,
                               double height) {
    owner = ownerSprite;
    maxSize = dais::Point(width, height);
    // Both bitmaps are one pixel wide and are scaled by updateSize, so a new size needs no new
    // pixels.
    _shadow = lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(1, 2, true, 0xFF000000));
    _background = lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(1, 1, true, BG_COLOR));
    textField = DebuggerUtil::createTextField(2, 1);
    // createTextField has just set the alpha from its default colour, so the tooltip's own value
    // must come after it.
    textField->set_alpha(TEXT_ALPHA);
    textField->set_text(text);
    textField->set_wordWrap(true);
    // Children are added from back to front, which keeps the text above its background.
    addChild(_shadow);
    addChild(_background);
    addChild(textField);
    updateSize();
    setVisible(false);
    listenToOwner();
}

void TooltipOverlay::listenToOwner() {
    auto described = owner.lock();
    // Without an owner nothing is connected, and the tooltip appears only when code shows it.
    if (!described) return;
    for (const char* type : {"mouseOver", "mouseOut"}) {
        _connections += described->connect(type, dais::listener(this, &TooltipOverlay::handleMouseEvents));
    }
}

void TooltipOverlay::onDestroy() {
    auto self = std::static_pointer_cast<dais::DisplayObjectContainer>(shared_from_this());
    _shadow = ArcDestroyUtil::removeChild(self, _shadow);
    _background = ArcDestroyUtil::removeChild(self, _background);
    textField = ArcDestroyUtil::removeChild(self, textField);
    _connections.disconnectAll();
    owner.reset();
}

void TooltipOverlay::resize(double width, double height) {
    // The sign is dropped, so -120 means a fixed 120, while 0 still lets that side follow the
    // text.
    maxSize = dais::Point(lang::num::toInt(std::fabs(width)), lang::num::toInt(std::fabs(height)));
    updateSize();
}

void TooltipOverlay::reposition(double x, double y) {
    set_x(x);
    set_y(y);
    ensureOnScreen();
}

void TooltipOverlay::setVisible(bool value) {
    set_visible(value);
    // Order and position matter only while the box is seen, so hiding skips both.
    if (get_visible()) {
        putOnTop();
        ensureOnScreen();
    }
}

void TooltipOverlay::setText(const std::string& text) {
    textField->set_text(text);
    updateSize();
    ensureOnScreen();
}

void TooltipOverlay::toggleVisible() {
    setVisible(!get_visible());
}

void TooltipOverlay::putOnTop() {
    // A tooltip outside any container has nothing to be raised in.
    if (auto* parent = get_parent())
        parent->addChild(std::static_pointer_cast<dais::DisplayObject>(shared_from_this()));
}

void TooltipOverlay::updateSize() {
    // The 8 is added to measured and fixed sizes alike: a text 60 wide gives a box of 68, and a
    // fixed width of 120 gives 128.
    _width = lang::num::toInt(maxSize.x <= 0 ? textField->get_textWidth() : std::fabs(maxSize.x)) + 8;
    _height = lang::num::toInt(maxSize.y <= 0 ? textField->get_textHeight() : std::fabs(maxSize.y)) + 8;
    _background->set_scaleX(_width);
    _background->set_scaleY(_height);
    _shadow->set_scaleX(_width);
    // Placed at the box's height, the shadow starts right below the background.
    _shadow->set_y(_height);
    textField->set_width(_width);
}

void TooltipOverlay::ensureOnScreen() {
    if (get_x() < 0) set_x(0);
    if (get_y() < 0) set_y(0);
    dais::Stage* stage = get_stage();
    // Off the display list the application's stage stands in; the shared pointer stays in scope
    // because `stage` may point into it.
    auto         application = stage ? nullptr : dais::Lib::getStage();
    if (!stage) stage = application.get();
    if (!stage) return;
    const double stageWidth = stage->get_stageWidth(), stageHeight = stage->get_stageHeight();
    const double width = get_width(), height = get_height();
    // An overflow becomes a negative shift: at x 600 with width 68 on a stage 640 wide, the offset
    // is -28 and the box ends at x 572.
    const double offsetX = get_x() + width >= stageWidth ? stageWidth - (get_x() + width) : 0;
    const double offsetY = get_y() + height >= stageHeight ? stageHeight - (get_y() + height) : 0;
    set_x(get_x() + offsetX);
    set_y(get_y() + offsetY);
}

void TooltipOverlay::handleMouseEvents(dais::Event& event) {
    // A box already showing ignores further mouseOver events, so it stays where it first appeared.
    if (event.type == "mouseOver" && !get_visible()) {
        auto* mouse = dynamic_cast<dais::MouseEvent*>(&event);
        if (!mouse) return;
        // The position is set before setVisible, whose ensureOnScreen then corrects it near the
        // stage edges.
        set_x(mouse->stageX + MARGIN_X);
        set_y(mouse->stageY + MARGIN_Y);
        setVisible(true);
    } else if (event.type == "mouseOut") {
        setVisible(false);
    }
}

}  // namespace arc
