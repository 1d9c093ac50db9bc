#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "arc/group/ArcGroupBase.h"
#include "arc/group/ArcTypedGroupIterator.h"
#include "arc/util/ArcSort.h"
#include "lang/Callback.h"
#include "lang/Class.h"
#include "lang/Delegate.h"

namespace arc {

/// A group whose members are of type T (`ArcBasic` or derived); every state, layer and pool is one. The slots,
/// the cap and the passes are `ArcGroupBase`'s; this class gives them their member type.
template <class T>
class ArcTypedGroup : public ArcGroupBase {
public:
    using Ptr = std::shared_ptr<T>;
    using Function = lang::Delegate<void(const Ptr&)>;
    using Factory = std::function<Ptr()>;
    /// A comparison that belongs to an object holds it weakly from when it is made, as a stored callback does.
    using Comparison = lang::Callback<int(int, const Ptr&, const Ptr&)>;
    using Iterator = ArcTypedGroupIterator<T>;

    // adding and removing
    /// Fills the first empty slot, else appends. Null gives null; an object already present is returned unchanged.
    /// A full capped group returns the object without storing it: `stored` (when given) says whether it was stored.
    Ptr add(const Ptr& object, bool* stored = nullptr) { return cast(addMember(object, stored)); }
    /// Into the empty slot at `position`, else inserted there (later members move up) unless the group is full.
    Ptr insert(int position, const Ptr& object, bool* stored = nullptr) {
        return cast(insertMember(position, object, stored));
    }
    /// Null when absent. Without splice the slot stays, empty; with splice later members move down.
    Ptr remove(const Ptr& object, bool splice = false) { return cast(removeMember(object, splice)); }
    /// The new object in the old one's slot; null when the old one is absent.
    Ptr replace(const Ptr& oldObject, const Ptr& newObject) { return cast(replaceMember(oldObject, newObject)); }

    // recycling
    /// The first member that does not exist (of the class when given; of exactly it with force); never a destroyed
    /// one.
    Ptr getFirstAvailable(const lang::Class* objectClass = nullptr, bool force = false) const {
        return cast(firstAvailable(objectClass, force));
    }
    /// Capped: new objects until full, then the members in turn, oldest first, whatever their state. Uncapped:
    /// a dead member, else a new object from the factory (preferred) or class; null when there is neither. A
    /// destroyed member is handed out only once made whole again (`ArcBasic::renew`), and one that its revive
    /// destroys never: else it is passed over, and at the turn of a full capped group gives null, as an empty slot
    /// does.
    Ptr recycle(const lang::Class* objectClass = nullptr, const Factory& factory = nullptr, bool force = false,
                bool revive = true) {
        return cast(recycleMember(objectClass, wrap(factory), force, revive));
    }
    /// A new object from the factory or the class, added (not revived); null with neither.
    Ptr recycleCreateObject(const lang::Class* objectClass = nullptr, const Factory& factory = nullptr) {
        return cast(recycleCreate(objectClass, wrap(factory)));
    }

    // queries; the first-member ones never give a destroyed member
    Ptr at(int index) const { return cast(memberAt(index)); }
    Ptr getFirstExisting() const { return cast(firstWhere(Pick::EXISTS)); }
    Ptr getFirstAlive() const { return cast(firstWhere(Pick::ALIVE)); }
    /// `alive` false, whatever `exists`.
    Ptr getFirstDead() const { return cast(firstWhere(Pick::DEAD)); }
    /// A slot from `startIndex` to `length` (inclusive; 0 or less: the whole group) from `ArcG::random`.
    Ptr getRandom(int startIndex = 0, int length = 0) const { return cast(randomMember(startIndex, length)); }

    // the forEach family; with recurse, nested groups' members come before the nested group itself, and nested
    // members that are not a T are passed over
    void forEach(const Function& function, bool recurse = false) { visit(Pick::ALL, function, recurse); }
    void forEachAlive(const Function& function, bool recurse = false) { visit(Pick::ALIVE, function, recurse); }
    void forEachDead(const Function& function, bool recurse = false) { visit(Pick::DEAD, function, recurse); }
    void forEachExists(const Function& function, bool recurse = false) { visit(Pick::EXISTS, function, recurse); }
    /// Calls the function on members of class K (or derived); descends into every nested group.
    template <class K>
    void forEachOfType(const lang::Delegate<void(const std::shared_ptr<K>&)>& function, bool recurse = false) {
        forEachPicked(
            Pick::ALL,
            [&function](ArcBasic& member) {
                if (dynamic_cast<K*>(&member)) function(std::static_pointer_cast<K>(member.self<ArcBasic>()));
            },
            recurse);
    }

    /// The forEach family by reference, for a function of `T&` (and the nested rules above): it takes no count on a
    /// member, and the pass keeps a member that the function takes out of the group alive until it ends.
    template <class F>
    requires std::is_invocable_v<const F&, T&>
    void forEach(const F& function, bool recurse = false) { visitMembers(Pick::ALL, function, recurse); }
    template <class F>
    requires std::is_invocable_v<const F&, T&>
    void forEachAlive(const F& function, bool recurse = false) { visitMembers(Pick::ALIVE, function, recurse); }
    template <class F>
    requires std::is_invocable_v<const F&, T&>
    void forEachDead(const F& function, bool recurse = false) { visitMembers(Pick::DEAD, function, recurse); }
    template <class F>
    requires std::is_invocable_v<const F&, T&>
    void forEachExists(const F& function, bool recurse = false) { visitMembers(Pick::EXISTS, function, recurse); }

    /// Sorts the members by the comparison; empty slots move to the end and are never compared. A member that the
    /// comparison takes out or destroys is compared no more; members it adds follow the sorted ones; a group that it
    /// destroys is left as the destroy left it.
    void sort(const Comparison& comparison, int order = ArcSort::ASCENDING) {
        if (!members) return;
        lang::CallOut guard(*this);
        sortMembers([&](const Member& first, const Member& second) {
            return comparison(order, cast(first), cast(second)) < 0;
        });
    }
    /// An iterator over the slots as they are now.
    Iterator iterator(typename Iterator::Filter filter = nullptr) const { return Iterator(members, std::move(filter)); }

private:
    static Ptr                     cast(const Member& member) { return std::static_pointer_cast<T>(member); }
    static std::function<Member()> wrap(const Factory& factory) {
        if (!factory) return nullptr;
        return [factory]() -> Member { return factory(); };
    }
    template <class F>
    void visitMembers(Pick pick, const F& function, bool recurse) {
        forEachPicked(
            pick,
            [&function, recurse](ArcBasic& member) {
                // As in `visit`: only nested groups' members need a test.
                if (!recurse || std::is_same_v<T, ArcBasic>) {
                    function(static_cast<T&>(member));
                } else if (auto* typed = dynamic_cast<T*>(&member)) {
                    function(*typed);
                }
            },
            recurse);
    }
    void visit(Pick pick, const Function& function, bool recurse) {
        // The group's own members went in through the typed interface, so only nested groups' members need a test.
        // The function takes a shared member: the walk's own hold of it gives it one.
        forEachPicked(
            pick,
            [&function, recurse](ArcBasic& member) {
                if ((!recurse || std::is_same_v<T, ArcBasic>) || dynamic_cast<T*>(&member)) {
                    function(std::static_pointer_cast<T>(member.self<ArcBasic>()));
                }
            },
            recurse);
    }
};

/// The plain group, over `ArcBasic`.
using ArcGroup = ArcTypedGroup<ArcBasic>;

}  // namespace arc
