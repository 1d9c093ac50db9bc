#pragma once

#include "dais/display/Sprite.h"
#include "lang/Connection.h"

namespace dais {
class Event;
}

namespace arc {

/// Turns the platform preloader's events into three hooks; `onLoaded` here tells the platform the screen may go.
class DefaultPreloader : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "arc.system._ArcBasePreloader.DefaultPreloader";

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    virtual void onInit() {}
    /// Sends "unload", on which the platform removes the screen and starts the application.
    virtual void onLoaded();
    /// Bytes loaded and total; no effect here.
    virtual void onUpdate(int bytesLoaded, int bytesTotal) { (void)bytesLoaded, (void)bytesTotal; }

    void onAddedToStage(dais::Event& event);
    void onProgress(dais::Event& event);
    void onComplete(dais::Event& event);

private:
    /// Its own "addedToStage" until it is on the stage, then "progress" and "complete" until loading is done.
    lang::Connection  _addedToStage;
    lang::Connections _loadListeners;
};

}  // namespace arc
