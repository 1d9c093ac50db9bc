#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/group/ArcMemberIndex.h"
#include "arc/util/ArcSignal.h"
#include "lang/CallOut.h"

namespace lang {
class Class;
}  // namespace lang

namespace arc {

/// The untyped core of every group: ordered member slots (an empty slot is null) with empty-slot reuse, an
/// optional size cap, recycling, the life-cycle passes and the queries. `ArcTypedGroup<T>` adds the typed
/// interface; the overlap code and the quad tree walk any group through this class.
///
/// Every pass over the members is one guarded walk of the slot list, inside a frame and outside one: members
/// appended during a pass are visited in it, a removal without splice only empties the slot, and a removal with
/// splice moves the later members down one slot, which makes no pass skip the next member but `update` and the
/// forEach family (see `update`). A member that a pass lets go of is itself to the end of the pass's step.
class ArcGroupBase : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "arc.group.ArcGroup";
    using Member = std::shared_ptr<ArcBasic>;
    using MemberList = lang::WalkList<Member>;
    using MemberSignal = ArcSignal1<std::shared_ptr<ArcBasic>>;
    using OverlapTest = std::function<bool(ArcBasic*, double, double, bool, ArcCamera*)>;

protected:
    friend struct lang::MakeAccess;
    /// The absolute value of `maxSize` caps the number of slots; 0 means no cap.
    void construct(int maxSize = 0);

public:
    // life cycle (members in slot order)
    /// A member spliced out during the pass makes it pass over the member moved into the slot it had, as the rule of
    /// a group's update has it.
    void update(double elapsed) override;
    void draw() override;
    /// Kills the existing members, then the group itself.
    void kill() override;
    /// Revives the members that do not exist, then the group itself.
    void revive() override;
    /// Destroys every member whatever its flags; `members` becomes null.
    void onDestroy() override;

    // slots
    /// Empties the slot list without killing or destroying the members.
    void clear();
    /// The first empty slot below `length`, or -1.
    int getFirstNull() const;
    int get_maxSize() const { return _maxSize; }
    /// Lowering the cap below `length` destroys the members beyond it and shortens the list.
    int set_maxSize(int size);
    /// `remove` of the typed group, for walks over groups whose member type they do not know.
    Member removeUntyped(const Member& object, bool splice = false) { return removeMember(object, splice); }
    /// The entry at `index`; null for an empty slot, an index outside the list, or a destroyed group.
    Member memberAt(int index) const;

    // signals, made when first read
    MemberSignal* get_memberAdded();
    MemberSignal* get_memberRemoved();

    // counts (-1 when the group has no member at all)
    int countLiving() const;
    int countDead() const;

    /// The group behind a value: a group itself, a sprite group's inner group, else null.
    static ArcGroupBase* resolveGroup(ArcBasic* value);
    /// Calls `test` on each non-null member (flags not tested) until one answers true; false for a null group.
    static bool overlaps(const OverlapTest& test, ArcGroupBase* group, double x, double y, bool inScreenSpace,
                         ArcCamera* camera);

    /// The slots in order; null after `destroy`. Written only by the group: it keeps an index of them.
    std::shared_ptr<MemberList> members;
    /// Number of slots, empty ones included.
    int length = 0;

protected:
    enum class Pick { ALL, ALIVE, DEAD, EXISTS };

    /// The stored object; an object already present is returned unchanged; a full capped group returns the
    /// object without storing it (`wasAdded` tells the caller).
    Member addMember(const Member& object, bool* wasAdded = nullptr);
    Member insertMember(int position, const Member& object, bool* wasAdded = nullptr);
    Member removeMember(const Member& object, bool splice);
    Member replaceMember(const Member& oldObject, const Member& newObject);
    /// The first member that does not exist (of the class; of exactly it with force), never a destroyed one.
    Member firstAvailable(const lang::Class* objectClass, bool force) const;
    /// Hands out a destroyed member only once it is whole again (`ArcBasic::renew`); one that cannot be, or that its
    /// revive destroys, is passed over, and at the turn of a full capped group gives null, as an empty slot does.
    Member recycleMember(const lang::Class* objectClass, const std::function<Member()>& factory, bool force,
                         bool revive);
    Member recycleCreate(const lang::Class* objectClass, const std::function<Member()>& factory);
    /// The member, revived when asked; null when its revive destroyed it.
    static Member reuse(const Member& member, bool revive);
    /// The first member the pick takes, never a destroyed one.
    Member firstWhere(Pick pick) const;
    Member randomMember(int startIndex, int length) const;
    /// The forEach family; `onMember` gets every picked member (`ArcBasic&`), nested groups' members included with
    /// recurse.
    template <class F>
    void forEachPicked(Pick pick, const F& onMember, bool recurse);

    // Every frame reads the members cold: the renderer evicts the caches between frames. A sprite keeps what the
    // passes read in the first lines of its object, so the walks load those lines for the member a few slots ahead
    // (`lang::loadAhead`).
    /// What a visit of the forEach family usually reads of a member (the flags and the position).
    static constexpr size_t VISIT_BYTES = 256;

    /// Orders the members by `before` (a strict order, or the sort stays inside the list all the same) and puts
    /// the empty slots last; see `ArcTypedGroup::sort` for what a comparison may change meanwhile.
    void sortMembers(const std::function<bool(const Member&, const Member&)>& before);

    /// Every slot below the index holds a member, so the search for an empty slot starts there.
    void noteEmptySlot(int index) const;

private:
    int _maxSize = 0;
    /// The slot `recycle` hands out next once a capped group is full.
    int                           _marker = 0;
    std::shared_ptr<MemberSignal> _memberAdded;
    std::shared_ptr<MemberSignal> _memberRemoved;
    /// The members of the slots and the first slot of each, so neither an add nor a take-out needs a scan; kept for
    /// `_indexedList` (null when unsure), made again for another.
    mutable ArcMemberIndex    _memberIndex;
    mutable const MemberList* _indexedList = nullptr;
    mutable int               _filledBelow = 0;

    static bool picks(Pick pick, const ArcBasic& member);
    /// Whether recycling may take the member, whatever its destroyed state: it does not exist, and is of the class.
    static bool available(const ArcBasic& member, const lang::Class* objectClass, bool force);
    /// The first slot holding the object, from the index (an empty slot's, by a scan), or -1.
    int indexOf(const Member& object) const;
    /// The first slot from `from` on holding the object, by a scan, or -1.
    int scanFor(const ArcBasic* object, size_t from) const;
    /// Whether the object fills a slot, from the index (made again when the slot list is not the one it knows).
    bool contains(const ArcBasic* object) const;
    /// Makes the index again when it is not the slot list's, or a change of the slots made it unsure.
    void refreshIndex() const;
    // Each change of the slots tells the index, which it keeps only while it knows the list.
    void indexAdd(const ArcBasic* object, int slot);
    /// The object leaves `slot`, with the list still as it was.
    void indexRemove(const ArcBasic* object, int slot);
    /// The slots from `from` on moved by `by`.
    void indexShift(int from, int by);
    void dispatchAdded(const Member& object);
    void dispatchRemoved(const Member& object);
    /// Gives the slots the order of `sorted`, leaving out members no longer in the group.
    void writeSorted(const std::vector<Member>& sorted);
};

template <class F>
void ArcGroupBase::forEachPicked(Pick pick, const F& onMember, bool recurse) {
    // The function may make the group's owner drop it, or change the slots; a splice passes over the member moved
    // into the visited slot, as in `update`.
    lang::CallOut guard(*this);
    if (!members) return;
    guard.each(
        *members,
        [&](ArcBasic& member, size_t slot) {
            if (members) lang::loadAhead(*members, slot, VISIT_BYTES);
            if (!picks(pick, member)) return true;
            if (recurse) {
                if (ArcGroupBase* group = resolveGroup(&member)) {
                    group->forEachPicked(pick, onMember, true);
                    if (isDestroyed()) return false;
                }
            }
            onMember(member);
            return true;
        },
        lang::Added::Step, lang::Spliced::PassOver);
}

}  // namespace arc
