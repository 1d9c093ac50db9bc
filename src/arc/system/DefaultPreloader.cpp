#include "arc/system/DefaultPreloader.h"

#include "lang/Num.h"
#include "dais/events/ProgressEvent.h"

namespace arc {

void DefaultPreloader::construct() {
    addEventListener(dais::Event::ADDED_TO_STAGE, dais::listener(this, &DefaultPreloader::onAddedToStage));
}

void DefaultPreloader::onAddedToStage(dais::Event&) {
    removeEventListener(dais::Event::ADDED_TO_STAGE, dais::listener(this, &DefaultPreloader::onAddedToStage));
    onInit();
    // The built-in libraries have no byte counts to report.
    onUpdate(0, 0);
    addEventListener(dais::ProgressEvent::PROGRESS, dais::listener(this, &DefaultPreloader::onProgress));
    addEventListener(dais::Event::COMPLETE, dais::listener(this, &DefaultPreloader::onComplete));
}

void DefaultPreloader::onProgress(dais::Event& event) {
    auto* progress = dynamic_cast<dais::ProgressEvent*>(&event);
    if (progress) onUpdate(num::toInt(progress->bytesLoaded), num::toInt(progress->bytesTotal));
}

void DefaultPreloader::onComplete(dais::Event& event) {
    event.preventDefault();
    removeEventListener(dais::ProgressEvent::PROGRESS, dais::listener(this, &DefaultPreloader::onProgress));
    removeEventListener(dais::Event::COMPLETE, dais::listener(this, &DefaultPreloader::onComplete));
    onLoaded();
}

void DefaultPreloader::onLoaded() {
    dais::Event unload(dais::Event::UNLOAD);
    dispatchEvent(unload);
}

}  // namespace arc
