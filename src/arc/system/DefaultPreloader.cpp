/*
 * Waits until it is on the stage, then runs the init hook, reports zero progress and starts
 * listening for load events. Completion ends the listening and calls `onLoaded`, which sends the
 * unload event.
 */
#include "arc/system/DefaultPreloader.h"

#include "dais/events/ProgressEvent.h"
#include "lang/Num.h"

namespace arc {

void DefaultPreloader::construct() {
    _addedToStage = connect(dais::Event::ADDED_TO_STAGE, dais::listener(this, &DefaultPreloader::onAddedToStage));
}

void DefaultPreloader::onAddedToStage(dais::Event&) {
    // Dropped first, so being added to the stage again cannot repeat the setup.
    _addedToStage.disconnect();
    onInit();
    // The built-in libraries have no byte counts to report.
    onUpdate(0, 0);
    _loadListeners += connect(dais::ProgressEvent::PROGRESS, dais::listener(this, &DefaultPreloader::onProgress));
    _loadListeners += connect(dais::Event::COMPLETE, dais::listener(this, &DefaultPreloader::onComplete));
}

void DefaultPreloader::onProgress(dais::Event& event) {
    // An event of another type yields null and is ignored.
    auto* progress = dynamic_cast<dais::ProgressEvent*>(&event);
    if (progress) onUpdate(lang::num::toInt(progress->bytesLoaded), lang::num::toInt(progress->bytesTotal));
}

void DefaultPreloader::onComplete(dais::Event& event) {
    event.preventDefault();
    _loadListeners.disconnectAll();
    onLoaded();
}

void DefaultPreloader::onLoaded() {
    dais::Event unload(dais::Event::UNLOAD);
    dispatchEvent(unload);
}

}  // namespace arc
