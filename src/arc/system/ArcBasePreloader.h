#pragma once

#include <functional>
#include <memory>

#include "arc/system/DefaultPreloader.h"
#include "arc/util/IArcDestroyable.h"

namespace dais {
class Bitmap;
class BitmapData;
}  // namespace dais

namespace lang {
class Class;
}  // namespace lang

namespace arc {

/// A loading screen with a life cycle: a minimum display time, the fraction shown, a per-frame `update` hook,
/// `create` and `destroy` hooks (a subclass's destroy work is its `onDestroy`), and the hand-over in the first frame
/// in which loading is done, the minimum time has passed and the screen has been drawn once, which destroys it.
/// Loading of the built-in assets counts as done from the start.
class ArcBasePreloader : public DefaultPreloader, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcBasePreloader";

protected:
    friend struct lang::MakeAccess;
    /// Seconds the screen stays up at least, counted from construction.
    void construct(double minDisplayTime = 0);

public:
    void onInit() override;
    void onLoaded() override;
    void onEnterFrame(dais::Event& event);

    virtual void create() {}
    /// Nothing here.
    void onDestroy() override {}
    /// The fraction shown, 0 to 1; never called once destroyed.
    virtual void update(double percent) { (void)percent; }

    // pictures of built-in image classes
    /// A new bitmap showing an instance of `bitmapDataClass` made with the size 0 x 0 (an image class ignores it),
    /// handed to `onLoad` at once and then returned. A class that makes no `BitmapData` throws, as does a null
    /// `onLoad` ("Null Function Pointer").
    static std::shared_ptr<dais::Bitmap> createBitmap(
        const lang::Class& bitmapDataClass, const std::function<void(const std::shared_ptr<dais::Bitmap>&)>& onLoad);
    /// The same without the bitmap: the new `BitmapData` goes to `onLoad` at once and is returned.
    static std::shared_ptr<dais::BitmapData> loadBitmapData(
        const lang::Class&                                                   bitmapDataClass,
        const std::function<void(const std::shared_ptr<dais::BitmapData>&)>& onLoad);

    double minDisplayTime = 0;

private:
    double _percent = 0;
    bool   _loaded = false;
    double _startTime = 0;
    int    _framesEntered = 0;
    /// Its own frames, from `onInit` until it hands over.
    lang::Connection _enterFrame;

    static std::shared_ptr<dais::BitmapData> newBitmapData(const lang::Class& bitmapDataClass);
};
}  // namespace arc
