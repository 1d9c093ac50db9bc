#pragma once

#include <memory>

#include "arc/group/ArcSpriteGroupBase.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/util/ArcSort.h"

namespace arc {

/// A sprite whose members, sprites of type T, follow its position and look (see `ArcSpriteGroupBase`). The
/// members live in `group`, whose slot list is the one every walk of the sprite group reads. The group owns its
/// members: destroying it destroys them.
template <class T>
class ArcTypedSpriteGroup : public ArcSpriteGroupBase {
public:
    static constexpr const char* CLASS_NAME = "arc.group.ArcTypedSpriteGroup";
    using Ptr = std::shared_ptr<T>;
    using Group = ArcTypedGroup<T>;

    ArcTypedSpriteGroup() = default;

protected:
    friend struct lang::MakeAccess;
    /// At (x, y); `maxSize` caps the inner group (its absolute value; 0: no cap).
    void construct(double x = 0, double y = 0, int maxSize = 0) {
        constructSprite(x, y);
        group = lang::make<Group>(maxSize);
        attachGroup(group);
    }

public:
    // membership
    /// Adjusts the sprite to the group (also when it is already a member or the group is full), then adds it.
    /// Null gives null.
    virtual Ptr add(const Ptr& sprite) {
        if (!sprite) return nullptr;
        preAdd(sprite.get());
        return group->add(sprite);
    }
    Ptr insert(int position, const Ptr& sprite) {
        if (!sprite) return nullptr;
        preAdd(sprite.get());
        return group->insert(position, sprite);
    }
    /// Takes the group's position back off the sprite and clears its cameras (also when it is no member), then
    /// removes it; null when it was no member.
    virtual Ptr remove(const Ptr& sprite, bool splice = false) {
        if (!sprite) return nullptr;
        sprite->set_x(sprite->get_x() - get_x());
        sprite->set_y(sprite->get_y() - get_y());
        sprite->set_cameras(nullptr);
        return group->remove(sprite, splice);
    }
    /// The new sprite in the old one's slot, not adjusted to the group.
    Ptr replace(const Ptr& oldSprite, const Ptr& newSprite) { return group->replace(oldSprite, newSprite); }
    /// The inner group's recycling; a member it creates is not adjusted to the group.
    Ptr recycle(const lang::Class* objectClass = nullptr, const typename Group::Factory& factory = nullptr,
                bool force = false) {
        return group->recycle(objectClass, factory, force);
    }
    /// Empties the slot list; the members are neither destroyed nor moved back.
    void clear() { group->clear(); }

    // queries, handed to the inner group
    void forEach(const typename Group::Function& function, bool recurse = false) { group->forEach(function, recurse); }
    void forEachAlive(const typename Group::Function& function, bool recurse = false) {
        group->forEachAlive(function, recurse);
    }
    void forEachDead(const typename Group::Function& function, bool recurse = false) {
        group->forEachDead(function, recurse);
    }
    void forEachExists(const typename Group::Function& function, bool recurse = false) {
        group->forEachExists(function, recurse);
    }
    template <class K>
    void forEachOfType(const lang::Delegate<void(const std::shared_ptr<K>&)>& function, bool recurse = false) {
        group->template forEachOfType<K>(function, recurse);
    }
    Ptr getFirstAvailable(const lang::Class* objectClass = nullptr, bool force = false) const {
        return group->getFirstAvailable(objectClass, force);
    }
    int getFirstNull() const { return group->getFirstNull(); }
    Ptr getFirstExisting() const { return group->getFirstExisting(); }
    Ptr getFirstAlive() const { return group->getFirstAlive(); }
    Ptr getFirstDead() const { return group->getFirstDead(); }
    int countLiving() const { return group->countLiving(); }
    int countDead() const { return group->countDead(); }
    Ptr getRandom(int startIndex = 0, int length = 0) const { return group->getRandom(startIndex, length); }
    typename Group::Iterator iterator(typename Group::Iterator::Filter filter = nullptr) const {
        return group->iterator(std::move(filter));
    }
    /// Sorts the shared slot list; later updates, draws and changes follow the new order.
    void sort(const typename Group::Comparison& comparison, int order = ArcSort::ASCENDING) {
        group->sort(comparison, order);
    }
    int                                              get_length() const { return group->length; }
    const std::shared_ptr<ArcGroupBase::MemberList>& get_members() const { return group->members; }
    int                                              get_maxSize() const { return group->get_maxSize(); }
    int                                              set_maxSize(int size) { return group->set_maxSize(size); }

    /// A new group at this position with this cap, holding a clone of every member that is not destroyed (added, so
    /// adjusted).
    std::shared_ptr<ArcSprite> clone() override {
        auto copy = lang::make<ArcTypedSpriteGroup<T>>(get_x(), get_y(), group->get_maxSize());
        if (!group->members) return copy;
        // A member's clone is its own to override: it may take members out, which skips no other, or make this
        // group's owner drop it, or destroy this group, which ends the walk with the members cloned so far.
        lang::CallOut guard(*this);
        guard.each(*group->members, [&copy](ArcBasic& member) {
            copy->add(std::static_pointer_cast<T>(static_cast<ArcSprite&>(member).clone()));
        });
        return copy;
    }

    void onDestroy() override {
        ArcSpriteGroupBase::onDestroy();
        group = nullptr;
    }

    /// The members; null before construction ends and after `destroy`.
    std::shared_ptr<Group> group;
};

/// The sprite group of plain sprites.
using ArcSpriteGroup = ArcTypedSpriteGroup<ArcSprite>;

}  // namespace arc
