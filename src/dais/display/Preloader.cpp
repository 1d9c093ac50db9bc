/*
 * Walks a loading screen through its life: construct hooks its "unload" before showing it, start
 * marks loading done, and onUnload takes the screen down. finish runs `onComplete` only when
 * loading is done and the screen is gone, whichever comes last. `unloaded_` and `completed_` make
 * each ending happen once.
 */
#include "dais/display/Preloader.h"

#include "dais/display/DisplayObjectContainer.h"
#include "dais/display/Stage.h"
#include "dais/events/ProgressEvent.h"
#include "lang/CallOut.h"

namespace dais {

void Preloader::construct(std::shared_ptr<DisplayObject> display, std::shared_ptr<DisplayObjectContainer> root) {
    display_ = std::move(display);
    root_ = std::move(root);
    if (!display_) return;
    unload_ = display_->connect(Event::UNLOAD, listener(this, &Preloader::onUnload));
    if (root_) root_->addChild(display_);
}

Preloader::~Preloader() = default;

void Preloader::update(int loaded, int total) {
    if (!display_) return;
    ProgressEvent event(ProgressEvent::PROGRESS, false, false, loaded, total);
    display_->dispatchEvent(event);
}

void Preloader::start() {
    ready_ = true;
    if (!display_) {
        finish();
        return;
    }
    // Held locally because onUnload clears `display_` while these events are being sent.
    auto  display = display_;
    Event complete(Event::COMPLETE, false, true);
    if (display->dispatchEvent(complete)) {
        Event unload(Event::UNLOAD);
        display->dispatchEvent(unload);
    }
}

void Preloader::onUnload(Event&) {
    if (unloaded_) return;
    unloaded_ = true;
    auto display = display_;
    unload_.disconnect();
    if (root_ && display->get_parent() == root_.get()) root_->removeChild(display);
    if (auto* stage = root_ ? root_->get_stage() : nullptr) stage->set_focus(nullptr);
    display_ = nullptr;
    // Before start, `ready_` is still false; start then finds no screen and finishes itself.
    if (ready_) finish();
}

void Preloader::finish() {
    if (completed_) return;
    completed_ = true;
    lang::CallOut guard(*this, lang::neverDestroyed);
    onComplete.callIfSet();
}

}  // namespace dais
