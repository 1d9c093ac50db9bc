/*
 * Runs a loading screen from construction to hand-over. The constructor notes the time and marks
 * loading as done, onInit builds the picture and starts listening for frames, and onEnterFrame
 * then feeds update a fraction until the hand-over conditions hold. From there the base class
 * takes over and the screen destroys itself. The static helpers make bitmaps from image classes
 * for subclasses to use in create.
 */
#include "arc/system/ArcBasePreloader.h"

#include "dais/Lib.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "lang/Class.h"
#include "lang/Error.h"

namespace arc {

void ArcBasePreloader::construct(double minimum) {
    DefaultPreloader::construct();
    minDisplayTime = minimum;
    _startTime = static_cast<double>(dais::Lib::getTimer());
    onLoaded();
}

void ArcBasePreloader::onInit() {
    DefaultPreloader::onInit();
    if (auto stage = dais::Lib::getStage()) {
        stage->scaleMode = "noScale";
        stage->align = "topLeft";
    }
    // The picture is built before the listener is connected, so update finds its parts in place.
    create();
    _enterFrame = connect(dais::Event::ENTER_FRAME, dais::listener(this, &ArcBasePreloader::onEnterFrame));
}

// Only records the state; the base class's onLoaded, which hands over, is held back until
// onEnterFrame calls it by name.
void ArcBasePreloader::onLoaded() {
    _loaded = true;
    _percent = 1;
}

void ArcBasePreloader::onEnterFrame(dais::Event&) {
    double elapsed = static_cast<double>(dais::Lib::getTimer()) - _startTime;
    // The timer counts milliseconds and minDisplayTime seconds. With a minimum of 2, a frame at
    // 500 ms shows 500 / 2000 = 0.25; with a minimum of 0 the fraction is _percent at once.
    double minimum = minDisplayTime * 1000;
    double shown = _percent;
    if (minimum > 0 && elapsed / minimum < shown) shown = elapsed / minimum;
    if (!isDestroyed()) update(shown);
    // The screen is drawn at least once before it hands over, so the window shows a frame without waiting for
    // whatever is built after it.
    bool drawnOnce = _framesEntered++ > 0;
    if (_loaded && drawnOnce && (minimum <= 0 || elapsed / minimum >= 1)) {
        // Disconnected first, so the hand-over cannot run a second time on a later frame.
        _enterFrame.disconnect();
        DefaultPreloader::onLoaded();
        destroy();
    }
}

std::shared_ptr<dais::Bitmap> ArcBasePreloader::createBitmap(
    const lang::Class& bitmapDataClass, const std::function<void(const std::shared_ptr<dais::Bitmap>&)>& onLoad) {
    if (!onLoad) throw lang::Error("Null Function Pointer");
    auto bitmap = lang::make<dais::Bitmap>(newBitmapData(bitmapDataClass));
    onLoad(bitmap);
    return bitmap;
}

std::shared_ptr<dais::BitmapData> ArcBasePreloader::loadBitmapData(
    const lang::Class& bitmapDataClass, const std::function<void(const std::shared_ptr<dais::BitmapData>&)>& onLoad) {
    if (!onLoad) throw lang::Error("Null Function Pointer");
    auto data = newBitmapData(bitmapDataClass);
    onLoad(data);
    return data;
}

std::shared_ptr<dais::BitmapData> ArcBasePreloader::newBitmapData(const lang::Class& bitmapDataClass) {
    // Made with no arguments, which for an image class is the size 0 x 0 it ignores.
    auto data = bitmapDataClass.createAs<dais::BitmapData>();
    if (!data) throw lang::Error(bitmapDataClass.name() + " is not a BitmapData class");
    return data;
}

}  // namespace arc
