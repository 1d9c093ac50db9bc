#include "arc/system/ArcBasePreloader.h"

#include "dais/Lib.h"
#include "dais/display/Stage.h"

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
    create();
    addEventListener(dais::Event::ENTER_FRAME, dais::listener(this, &ArcBasePreloader::onEnterFrame));
}

void ArcBasePreloader::onLoaded() {
    _loaded = true;
    _percent = 1;
}

void ArcBasePreloader::onEnterFrame(dais::Event&) {
    double elapsed = static_cast<double>(dais::Lib::getTimer()) - _startTime;
    double minimum = minDisplayTime * 1000;
    double shown = _percent;
    if (minimum > 0 && elapsed / minimum < shown) shown = elapsed / minimum;
    if (!_destroyed) update(shown);
    // The screen is drawn at least once before it hands over, so the window shows a frame without waiting for
    // whatever is built after it.
    bool drawnOnce = _framesEntered++ > 0;
    if (_loaded && drawnOnce && (minimum <= 0 || elapsed / minimum >= 1)) {
        removeEventListener(dais::Event::ENTER_FRAME, dais::listener(this, &ArcBasePreloader::onEnterFrame));
        DefaultPreloader::onLoaded();
        destroy();
        _destroyed = true;
    }
}

}  // namespace arc
