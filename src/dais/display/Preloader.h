#pragma once

#include <memory>

#include "lang/Callback.h"
#include "lang/Connection.h"
#include "lang/Object.h"

namespace dais {

class DisplayObject;
class DisplayObjectContainer;
class Event;

/// Shows a loading screen until it is done: the screen hears "progress" and "complete"; it may cancel "complete"
/// to stay up, and leaves by dispatching "unload", after which `onComplete` runs once.
class Preloader : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.display.Preloader";

    ~Preloader() override;

    /// Sends "progress" with the counts to the screen.
    void update(int loaded, int total);
    /// Marks loading done and sends "complete" (cancelable); unless cancelled, "unload" follows at once.
    void start();

    /// Runs once, when the screen has left after loading was done; it may let go of this preloader.
    lang::Callback<void()> onComplete;
    bool                   get_ready() const { return ready_; }
    /// Null once the screen has left.
    const std::shared_ptr<DisplayObject>& get_display() const { return display_; }

protected:
    friend struct lang::MakeAccess;
    /// Listens for "unload" on `display` and adds it to `root`, so it shows from the first frame.
    void construct(std::shared_ptr<DisplayObject> display, std::shared_ptr<DisplayObjectContainer> root);

private:
    void onUnload(Event& event);
    void finish();

    std::shared_ptr<DisplayObject>          display_;
    std::shared_ptr<DisplayObjectContainer> root_;
    bool                                    ready_ = false;
    bool                                    unloaded_ = false;
    bool                                    completed_ = false;
    /// The screen's "unload", cut when it has left or with the preloader.
    lang::Connection unload_;
};

}  // namespace dais
