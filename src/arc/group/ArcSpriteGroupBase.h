#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/group/ArcGroupBase.h"
#include "arc/group/IArcSpriteGroup.h"
#include "lang/CallOut.h"
#include "lang/Delegate.h"
#include "lang/Shared.h"
#include "lang/Step.h"

namespace arc {

class ArcRect;

/// The untyped core of a sprite group: a sprite that draws nothing of its own and keeps its members, sprites, in
/// an inner group. Its position and angle are passed on as differences, its alpha as a factor (or, with
/// `directAlpha`, as the value), its other looks and flags as copies; its offset, origin, scale and scroll factor
/// are callback points copied to every member on each change. Most setters pass a change on only while the group
/// exists and only when the value changes; alive, exists, camera, cameras and the points do not ask exists. Size,
/// on-screen and overlap queries are answered from the members. `ArcTypedSpriteGroup<T>` adds the member type.
class ArcSpriteGroupBase : public ArcSprite, public IArcSpriteGroup {
public:
    template <class V>
    using Transform = lang::Delegate<void(ArcSprite*, V)>;

    ArcGroupBase* get_innerGroup() override { return _group.get(); }

    // walks over the members (none while the inner group does not exist)
    /// Calls the function (a `Transform`, or one of the transforms below) on every non-null member that is not
    /// destroyed, whatever its flags; a null function throws "Null Function Pointer" at the first member.
    template <class V, class F>
    void transformChildren(const F& function, V value) {
        // A member's setter is its own to override: it may take members out, which skips no other, or destroy
        // this group, which ends the walk.
        if (!_group || !_group->members) return;
        lang::CallOut guard(*this);
        guard.each(
            *_group->members,
            [this, &function, &value](ArcBasic& member) {
                auto* sprite = static_cast<ArcSprite*>(&member);
                if constexpr (std::is_member_function_pointer_v<F>) {
                    (this->*function)(sprite, value);
                } else {
                    const Transform<V>& transform = function;
                    transform(sprite, value);
                }
            },
            lang::Added::Step);
    }
    /// Calls the i-th function with the i-th value on every existing member, in one walk; nothing when there are
    /// fewer values than functions.
    void multiTransformChildren(const std::vector<Transform<double>>& functions, const std::vector<double>& values);

    // the transforms, each through the member's own setter
    void xTransform(ArcSprite* sprite, double dx);
    void yTransform(ArcSprite* sprite, double dy);
    void angleTransform(ArcSprite* sprite, double dAngle);
    /// Scales the member's alpha by the factor; a member at 0 takes 1 / factor (factor 0 leaves it at 0).
    void alphaTransform(ArcSprite* sprite, double factor);
    void directAlphaTransform(ArcSprite* sprite, double alpha);
    void facingTransform(ArcSprite* sprite, int facing);
    void flipXTransform(ArcSprite* sprite, bool flipX);
    void flipYTransform(ArcSprite* sprite, bool flipY);
    void movesTransform(ArcSprite* sprite, bool moves);
    void pixelPerfectTransform(ArcSprite* sprite, bool pixelPerfect);
    void gColorTransform(ArcSprite* sprite, uint32_t color);
    void blendTransform(ArcSprite* sprite, std::optional<dais::BlendMode> blend);
    void immovableTransform(ArcSprite* sprite, bool immovable);
    void visibleTransform(ArcSprite* sprite, bool visible);
    void activeTransform(ArcSprite* sprite, bool active);
    void solidTransform(ArcSprite* sprite, bool solid);
    void aliveTransform(ArcSprite* sprite, bool alive);
    void existsTransform(ArcSprite* sprite, bool exists);
    void cameraTransform(ArcSprite* sprite, std::shared_ptr<ArcCamera> camera);
    void camerasTransform(ArcSprite* sprite, std::shared_ptr<ArcCameraList> cameras);
    /// The member's point takes x, then y, through its setters; a weak point is put back afterwards.
    void offsetTransform(ArcSprite* sprite, ArcPoint* offset);
    void originTransform(ArcSprite* sprite, ArcPoint* origin);
    void scaleTransform(ArcSprite* sprite, ArcPoint* scale);
    void scrollFactorTransform(ArcSprite* sprite, ArcPoint* scrollFactor);
    /// The group's clip rectangle (relative to the group) made relative to the member, in a new pooled
    /// rectangle; null clears the member's.
    void clipRectTransform(ArcSprite* sprite, ArcRect* clipRect);

    // the callback points' listeners
    void offsetCallback(ArcPoint* point);
    void originCallback(ArcPoint* point);
    void scaleCallback(ArcPoint* point);
    void scrollFactorCallback(ArcPoint* point);

    /// Adjusts a joining sprite: moved by the group's position, alpha multiplied, scroll factor, cameras and (when
    /// the group has one) clip rectangle taken over.
    void preAdd(ArcSprite* sprite);

    // life cycle
    /// Callback points, no frame data, no animation; `arcType` SPRITEGROUP.
    void initVars() override;
    /// The group's own flags change (and reach the members), then the inner group kills its existing members.
    void kill() override;
    void revive() override;
    /// The members' update, then the group's own: `last` is set, the motion step runs when it moves (the members
    /// follow it) and the touching flags move on.
    void update(double elapsed) override;
    /// The members only; the group's own sprite is never drawn.
    void draw() override;
    /// Destroys the callback points, the inner group with every member, then the sprite.
    void onDestroy() override;

    // queries over the members
    /// True when a non-null, existing, visible member is on screen.
    bool isOnScreen(ArcCamera* camera = nullptr) override;
    bool overlapsPoint(ArcPoint* point, bool inScreenSpace = false, ArcCamera* camera = nullptr) override;
    bool pixelsOverlapPoint(ArcPoint* point, int mask = 0xFF, ArcCamera* camera = nullptr) override;
    /// From the leftmost member's x to the furthest right edge (dead members count); 0 without slots.
    double get_width() const override;
    double get_height() const override;
    /// A group's size is always computed: nothing is stored.
    double set_width(double value) override { return value; }
    double set_height(double value) override { return value; }
    /// Every member replaces the colour; with `fetch` their positions joined in slot order.
    std::optional<std::vector<ArcPoint*>> replaceColor(uint32_t color, uint32_t newColor, bool fetch = false) override;

    // position and the propagated setters
    /// Moves the existing members by the difference in one walk, then the group alone.
    void setPosition(double x = 0, double y = 0) override;
    /// Revives the group and places it and every member at (x, y).
    void   reset(double x, double y) override;
    double set_x(double value) override;
    double set_y(double value) override;
    double set_angle(double value) override;
    /// Clamped to 0..1.
    double                         set_alpha(double value) override;
    int                            set_facing(int direction) override;
    bool                           set_flipX(bool value) override;
    bool                           set_flipY(bool value) override;
    uint32_t                       set_color(uint32_t value) override;
    std::optional<dais::BlendMode> set_blend(std::optional<dais::BlendMode> value) override;
    bool                           set_moves(bool value) override;
    bool                           set_immovable(bool value) override;
    bool                           set_solid(bool value) override;
    bool                           set_pixelPerfectRender(bool value) override;
    bool                           set_visible(bool value) override;
    bool                           set_active(bool value) override;
    bool                           set_alive(bool value) override;
    bool                           set_exists(bool value) override;
    std::shared_ptr<ArcCamera>     set_camera(const std::shared_ptr<ArcCamera>& value) override;
    std::shared_ptr<ArcCameraList> set_cameras(const std::shared_ptr<ArcCameraList>& value) override;
    /// Passed on whenever the group exists, also for the same rectangle.
    ArcRect* set_clipRect(ArcRect* rect) override;

    // switched off: the group has no graphic of its own
    ArcSprite* loadGraphic(const ArcGraphicSource&, bool = false, int = 0, int = 0, bool = false,
                           const Key& = std::nullopt) override {
        return this;
    }
    ArcSprite* makeGraphic(int, int, uint32_t = 0xFFFFFFFF, bool = false, const Key& = std::nullopt) override {
        return this;
    }
    ArcSprite* loadGraphicFromSprite(ArcSprite*) override { return this; }
    ArcSprite* loadRotatedGraphic(const ArcGraphicSource&, int = 16, int = -1, bool = false, bool = false,
                                  const Key& = std::nullopt) override {
        return this;
    }
    void                              resetHelpers() override {}
    void                              stamp(ArcSprite*, int = 0, int = 0) override {}
    void                              updateColorTransform() override {}
    void                              calcFrame(bool = false) override {}
    std::shared_ptr<dais::BitmapData> get_pixels() const override { return nullptr; }
    std::shared_ptr<dais::BitmapData> set_pixels(const std::shared_ptr<dais::BitmapData>& bitmap) override {
        return bitmap;
    }
    std::shared_ptr<ArcFrame>            set_frame(const std::shared_ptr<ArcFrame>& frame) override { return frame; }
    std::shared_ptr<ArcFramesCollection> set_frames(const std::shared_ptr<ArcFramesCollection>& frames) override {
        return frames;
    }

    /// A change of the group's alpha sets every member's alpha to it instead of scaling it.
    bool directAlpha = false;

protected:
    /// Sets the flags, then runs the sprite's construction (the inner group does not exist yet, so nothing
    /// reaches a member).
    void constructSprite(double x, double y);
    /// The inner group, from now on walked by every change.
    void attachGroup(std::shared_ptr<ArcGroupBase> group);
    /// The member in slot `index` as a sprite; null for an empty slot.
    ArcSprite*                spriteAt(size_t index) const;
    bool                      anyMember(const std::function<bool(ArcSprite&)>& test) const;
    double                    bounds(bool horizontal) const;
    std::shared_ptr<ArcPoint> callbackPoint(void (ArcSpriteGroupBase::*callback)(ArcPoint*));
    /// A setter's change passed on to the members through `transform` (when `passes`), in a step that lasts as long
    /// as this object, in which the setter then stores the group's own value: a member's setter may make this
    /// group's owner drop it, and the group's value is stored after the members'.
    class MemberChange {
    public:
        template <class V>
        MemberChange(ArcSpriteGroupBase& group, bool passes, void (ArcSpriteGroupBase::*transform)(ArcSprite*, V),
                     V argument) {
            if (passes) group.transformChildren<V>(transform, std::move(argument));
        }
        MemberChange(const MemberChange&) = delete;
        MemberChange& operator=(const MemberChange&) = delete;

    private:
        lang::Step _step;
    };

private:
    lang::Shared<ArcGroupBase> _group;
    /// While true, x and y move only the group (inside `setPosition`).
    bool _skipTransformChildren = false;
    // the callback points behind offset, origin, scale and scrollFactor; owned here
    std::shared_ptr<ArcPoint> _offsetPoint;
    std::shared_ptr<ArcPoint> _originPoint;
    std::shared_ptr<ArcPoint> _scalePoint;
    std::shared_ptr<ArcPoint> _scrollFactorPoint;
};

}  // namespace arc
