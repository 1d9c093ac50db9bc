#include "arc/group/ArcGroupBase.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_set>

#include "arc/ArcG.h"
#include "arc/group/IArcSpriteGroup.h"
#include "arc/math/ArcRandom.h"
#include "lang/CallOut.h"
#include "lang/Class.h"

namespace arc {
namespace {

// What update reads (the object's motion and the sprite's animation) and what draw reads (up to the sprite's
// placement points).
constexpr size_t UPDATE_BYTES = 512;
constexpr size_t DRAW_BYTES = 640;

}  // namespace

void ArcGroupBase::construct(int maxSize) {
    ArcBasic::construct();
    length = 0;
    _marker = 0;
    members = std::make_shared<MemberList>();
    _indexedList = nullptr;
    set_maxSize(std::abs(maxSize));
    arcType = ArcType::GROUP;
}

void ArcGroupBase::update(double elapsed) {
    // A member's update may make the group's owner drop it, or take members out or add some. The rule of a group's
    // update is an index walk's: a splice passes over the member moved into the visited slot.
    lang::CallOut guard(*this);
    if (!members) return;
    guard.each(
        *members,
        [elapsed, this](ArcBasic& member, size_t slot) {
            if (members) lang::loadAhead(*members, slot, UPDATE_BYTES);
            if (member.get_exists() && member.get_active()) member.update(elapsed);
        },
        lang::Added::Step, lang::Spliced::PassOver);
}

void ArcGroupBase::draw() {
    // A member's draw is its own to override: it may take members out, which skips no other, or destroy the group or
    // make its owner drop it, in a frame or outside one.
    lang::CallOut guard(*this);
    if (!members) return;
    guard.each(
        *members,
        [this](ArcBasic& member, size_t slot) {
            if (members) lang::loadAhead(*members, slot, DRAW_BYTES);
            if (member.get_exists() && member.get_visible()) member.draw();
        },
        lang::Added::Step);
}

void ArcGroupBase::kill() {
    // As `draw`; the group kills itself once its members are, unless one destroyed it.
    lang::CallOut guard(*this);
    if (members && !guard.each(
                       *members,
                       [](ArcBasic& member) {
                           if (member.get_exists()) member.kill();
                       },
                       lang::Added::Step)) {
        return;
    }
    ArcBasic::kill();
}

void ArcGroupBase::revive() {
    lang::CallOut guard(*this);
    if (members && !guard.each(
                       *members,
                       [](ArcBasic& member) {
                           if (!member.get_exists()) member.revive();
                       },
                       lang::Added::Step)) {
        return;
    }
    ArcBasic::revive();
}

void ArcGroupBase::onDestroy() {
    ArcBasic::onDestroy();
    if (_memberAdded) _memberAdded->destroy();
    if (_memberRemoved) _memberRemoved->destroy();
    if (!members) return;
    // The group is destroyed already, so the walk goes to its end: a member's destroy may take members out, which
    // skips no other, or make the group's owner drop it, which lets the destroy finish.
    lang::CallOut guard(*this);
    guard.each(
        *members, [](ArcBasic& member) { member.destroy(); }, lang::Added::Step);
    members = nullptr;
    _indexedList = nullptr;
    _memberIndex.clear();
}

void ArcGroupBase::clear() {
    length = 0;
    if (!members) return;
    // A listener of the removals may destroy this group or make its owner drop it, or take members out, whose own
    // removal tells of them: the walk tells of each member still in the group, and not destroyed, when its turn comes.
    lang::CallOut guard(*this);
    if (_memberRemoved && !guard.each(*members, [this](const Member& member) {
            if (member) _memberRemoved->dispatch(member);
        })) {
        return;
    }
    if (!members) return;
    members->clear();
    _indexedList = nullptr;
}

int ArcGroupBase::getFirstNull() const {
    contains(nullptr);
    int count = members ? std::min(length, static_cast<int>(members->size())) : 0;
    for (int i = std::min(_filledBelow, count); i < count; ++i) {
        if (!(*members)[i]) {
            _filledBelow = i;
            return i;
        }
    }
    _filledBelow = count;
    return -1;
}

int ArcGroupBase::set_maxSize(int size) {
    _maxSize = std::abs(size);
    if (_marker >= _maxSize) _marker = 0;
    if (_maxSize == 0 || !members || _maxSize >= length) return _maxSize;
    // A listener of the removals, or a member's destroy, may destroy this group or make its owner drop it, or take
    // members out, with a splice moving the rest: the members cut off are those past the new size now, each told and
    // destroyed unless taken out meanwhile, and taken out of their slots wherever they stand by then.
    lang::CallOut             guard(*this);
    const std::vector<Member> cut(members->begin() + _maxSize, members->end());
    for (const Member& member : cut) {
        if (!member || !contains(member.get())) continue;
        dispatchRemoved(member);
        if (guard.destroyed()) return _maxSize;
        member->destroy();
        if (guard.destroyed()) return _maxSize;
    }
    if (!members) return _maxSize;
    members->erase_if(
        [&cut](const Member& member) { return member && std::find(cut.begin(), cut.end(), member) != cut.end(); });
    if (members->size() > static_cast<size_t>(_maxSize)) members->resize(_maxSize);
    length = static_cast<int>(members->size());
    _indexedList = nullptr;
    return _maxSize;
}

ArcGroupBase::Member ArcGroupBase::memberAt(int index) const {
    if (!members || index < 0 || index >= static_cast<int>(members->size())) return nullptr;
    return (*members)[index];
}

ArcGroupBase::MemberSignal* ArcGroupBase::get_memberAdded() {
    if (!_memberAdded) _memberAdded = lang::make<MemberSignal>();
    return _memberAdded.get();
}

ArcGroupBase::MemberSignal* ArcGroupBase::get_memberRemoved() {
    if (!_memberRemoved) _memberRemoved = lang::make<MemberSignal>();
    return _memberRemoved.get();
}

int ArcGroupBase::countLiving() const {
    int count = -1;
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (!member) continue;
        if (count < 0) count = 0;
        if (member->get_exists() && member->get_alive()) ++count;
    }
    return count;
}

int ArcGroupBase::countDead() const {
    int count = -1;
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (!member) continue;
        if (count < 0) count = 0;
        if (!member->get_alive()) ++count;
    }
    return count;
}

ArcGroupBase* ArcGroupBase::resolveGroup(ArcBasic* value) {
    if (!value) return nullptr;
    if (value->arcType == ArcType::GROUP) return dynamic_cast<ArcGroupBase*>(value);
    if (value->arcType == ArcType::SPRITEGROUP) {
        if (auto* holder = dynamic_cast<IArcSpriteGroup*>(value)) return holder->get_innerGroup();
    }
    return nullptr;
}

bool ArcGroupBase::overlaps(const OverlapTest& test, ArcGroupBase* group, double x, double y, bool inScreenSpace,
                            ArcCamera* camera) {
    if (!group) return false;
    // A test may run tile callbacks, which may destroy the group or make its owner drop it, or take the member out:
    // the guard's step keeps what they let go of.
    lang::CallOut guard(*group);
    int           count = group->length;
    for (int i = 0; i < count; ++i) {
        const MemberList* slots = group->members.get();
        ArcBasic*         member = slots && i < static_cast<int>(slots->size()) ? (*slots)[i].get() : nullptr;
        if (member && test(member, x, y, inScreenSpace, camera)) return true;
        if (guard.destroyed()) return false;
    }
    return false;
}

ArcGroupBase::Member ArcGroupBase::addMember(const Member& object, bool* wasAdded) {
    if (wasAdded) *wasAdded = false;
    if (!object || !members) return object;
    if (contains(object.get())) return object;
    int slot = getFirstNull();
    if (slot >= 0) {
        members->set(slot, object);
        _filledBelow = slot + 1;
    } else if (_maxSize > 0 && length >= _maxSize) {
        return object;
    } else {
        members->push_back(object);
        ++length;
        slot = static_cast<int>(members->size()) - 1;
    }
    indexAdd(object.get(), slot);
    if (wasAdded) *wasAdded = true;
    dispatchAdded(object);
    return object;
}

ArcGroupBase::Member ArcGroupBase::insertMember(int position, const Member& object, bool* wasAdded) {
    if (wasAdded) *wasAdded = false;
    if (!object || !members) return object;
    if (contains(object.get())) return object;
    int slot = position;
    if (position >= 0 && position < length && !memberAt(position)) {
        members->set(position, object);
    } else if (_maxSize == 0 || length < _maxSize) {
        // An out-of-range position appends at the nearer end instead of writing outside the list.
        slot = position < 0 ? 0 : (position > length ? length : position);
        members->insert(members->begin() + slot, object);
        ++length;
        indexShift(slot, 1);
    } else {
        return object;
    }
    indexAdd(object.get(), slot);
    if (wasAdded) *wasAdded = true;
    dispatchAdded(object);
    return object;
}

ArcGroupBase::Member ArcGroupBase::removeMember(const Member& object, bool splice) {
    if (!members) return nullptr;
    int index = indexOf(object);
    if (index < 0) return nullptr;
    // Before the slots change, so that a member in several slots finds its next one in the list it knows.
    indexRemove(object.get(), index);
    if (splice) {
        members->erase(members->begin() + index);
        --length;
        indexShift(index + 1, -1);
    } else {
        members->set(index, nullptr);
    }
    noteEmptySlot(index);
    dispatchRemoved(object);
    return object;
}

ArcGroupBase::Member ArcGroupBase::replaceMember(const Member& oldObject, const Member& newObject) {
    int index = indexOf(oldObject);
    if (index < 0 || !members) return nullptr;
    indexRemove(oldObject.get(), index);
    members->set(index, newObject);
    indexAdd(newObject.get(), index);
    if (!newObject) noteEmptySlot(index);
    // The removal's listener may destroy this group or make its owner drop it.
    lang::CallOut guard(*this);
    dispatchRemoved(oldObject);
    if (!guard.destroyed()) dispatchAdded(newObject);
    return newObject;
}

bool ArcGroupBase::available(const ArcBasic& member, const lang::Class* objectClass, bool force) {
    if (member.get_exists()) return false;
    if (objectClass && !objectClass->isInstance(&member)) return false;
    if (!force) return true;
    const lang::Class* own = lang::Class::ofInstance(member);
    return objectClass && own && own->name() == objectClass->name();
}

ArcGroupBase::Member ArcGroupBase::firstAvailable(const lang::Class* objectClass, bool force) const {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (member && !member->isDestroyed() && available(*member, objectClass, force)) return member;
    }
    return nullptr;
}

ArcGroupBase::Member ArcGroupBase::recycleMember(const lang::Class* objectClass, const std::function<Member()>& factory,
                                                 bool force, bool revive) {
    // A destroyed member gave back what it held: handed out as it is, it would run on the parts it let go. A revive
    // is the member's own to override: it may destroy this group, or make its owner drop it, or destroy the member,
    // which is then passed over as one that cannot be renewed is.
    lang::CallOut guard(*this);
    if (_maxSize > 0) {
        if (length < _maxSize) return recycleCreate(objectClass, factory);
        Member member = memberAt(_marker++);
        if (_marker >= _maxSize) _marker = 0;
        return member && member->renew() ? reuse(member, revive) : nullptr;
    }
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (!member || !available(*member, objectClass, force) || !member->renew()) continue;
        if (Member reused = reuse(member, revive)) return reused;
        if (guard.destroyed()) return nullptr;
    }
    return recycleCreate(objectClass, factory);
}

ArcGroupBase::Member ArcGroupBase::reuse(const Member& member, bool revive) {
    if (revive) member->revive();
    return member->isDestroyed() ? nullptr : member;
}

ArcGroupBase::Member ArcGroupBase::recycleCreate(const lang::Class*             objectClass,
                                                 const std::function<Member()>& factory) {
    // The factory, or the class's construction, is user code: it may destroy this group, which then stores nothing,
    // or make its owner drop it.
    lang::CallOut guard(*this);
    Member        object = factory ? factory() : objectClass ? objectClass->createAs<ArcBasic>() : nullptr;
    addMember(object);
    return object;
}

ArcGroupBase::Member ArcGroupBase::firstWhere(Pick pick) const {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (member && !member->isDestroyed() && picks(pick, *member)) return member;
    }
    return nullptr;
}

ArcGroupBase::Member ArcGroupBase::randomMember(int startIndex, int count) const {
    if (startIndex < 0) startIndex = 0;
    if (count <= 0) count = length;
    if (!members || !ArcG::random) return nullptr;
    return ArcG::random->getObject(members->items(), nullptr, startIndex, count);
}

bool ArcGroupBase::picks(Pick pick, const ArcBasic& member) {
    switch (pick) {
        case Pick::ALL:
            return true;
        case Pick::ALIVE:
            return member.get_exists() && member.get_alive();
        case Pick::DEAD:
            return !member.get_alive();
        case Pick::EXISTS:
            return member.get_exists();
    }
    return false;
}

int ArcGroupBase::indexOf(const Member& object) const {
    if (!members) return -1;
    if (object) {
        refreshIndex();
        ArcMemberIndex::Slots slots = _memberIndex.slotsOf(object.get());
        if (slots.count == 0) return -1;
        if (slots.first < members->size() && (*members)[slots.first] == object) return static_cast<int>(slots.first);
        // The index missed a change of the slots: the scan answers, and the index is made again.
        _indexedList = nullptr;
    }
    return scanFor(object.get(), 0);
}

int ArcGroupBase::scanFor(const ArcBasic* object, size_t from) const {
    for (size_t i = from; i < members->size(); ++i) {
        if ((*members)[i].get() == object) return static_cast<int>(i);
    }
    return -1;
}

bool ArcGroupBase::contains(const ArcBasic* object) const {
    if (!members) return false;
    refreshIndex();
    return _memberIndex.contains(object);
}

void ArcGroupBase::refreshIndex() const {
    if (_indexedList == members.get()) return;
    _memberIndex.clear();
    for (size_t i = 0; i < members->size(); ++i) _memberIndex.add((*members)[i].get(), i);
    _indexedList = members.get();
    _filledBelow = 0;
}

void ArcGroupBase::indexAdd(const ArcBasic* object, int slot) {
    if (_indexedList == members.get()) _memberIndex.add(object, static_cast<size_t>(slot));
}

void ArcGroupBase::indexRemove(const ArcBasic* object, int slot) {
    if (!object || _indexedList != members.get()) return;
    ArcMemberIndex::Slots slots = _memberIndex.slotsOf(object);
    size_t                next = slots.first;
    // A member in several slots: its next one lies after its first, found by a scan from there.
    if (slots.count > 1 && slots.first == static_cast<size_t>(slot)) {
        int found = scanFor(object, slots.first + 1);
        if (found < 0) {
            _indexedList = nullptr;
            return;
        }
        next = static_cast<size_t>(found);
    }
    _memberIndex.remove(object, next);
}

void ArcGroupBase::indexShift(int from, int by) {
    if (_indexedList == members.get()) _memberIndex.shift(static_cast<size_t>(from), by);
}

void ArcGroupBase::noteEmptySlot(int index) const {
    _filledBelow = std::min(_filledBelow, index);
}

void ArcGroupBase::sortMembers(const std::function<bool(const Member&, const Member&)>& before) {
    // The comparison is user code, which may change the slots or destroy this group: the sort orders a copy of the
    // members and compares only those still in the group, and the slots take the order once it is done.
    std::vector<Member> sorted;
    sorted.reserve(members->size());
    std::copy_if(members->begin(), members->end(), std::back_inserter(sorted), [](const Member& m) { return m; });
    auto takesPart = [this](const Member& member) { return contains(member.get()) && !member->isDestroyed(); };
    // A merge sort stays inside the list even when the comparison is not a strict weak order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Member& first, const Member& second) {
        return members && takesPart(first) && takesPart(second) && before(first, second);
    });
    if (!members) return;
    writeSorted(sorted);
}

void ArcGroupBase::writeSorted(const std::vector<Member>& sorted) {
    std::vector<Member> slots;
    slots.reserve(members->size());
    std::copy_if(sorted.begin(), sorted.end(), std::back_inserter(slots),
                 [this](const Member& member) { return contains(member.get()); });
    const auto filled = static_cast<size_t>(
        std::count_if(members->begin(), members->end(), [](const Member& m) { return m != nullptr; }));
    if (slots.size() < filled) {
        // Members added by the comparison follow the sorted ones, in the order of their slots.
        std::unordered_set<const ArcBasic*> placed;
        for (const Member& member : slots) placed.insert(member.get());
        for (const Member& member : *members) {
            if (member && !placed.contains(member.get())) slots.push_back(member);
        }
    }
    slots.resize(members->size());
    members->reorder(std::move(slots));
    // The slots are all new: the index is made again when next read, as the sort was a pass over them anyway.
    _indexedList = nullptr;
    noteEmptySlot(0);
}

void ArcGroupBase::dispatchAdded(const Member& object) {
    if (_memberAdded) _memberAdded->dispatch(object);
}

void ArcGroupBase::dispatchRemoved(const Member& object) {
    if (_memberRemoved) _memberRemoved->dispatch(object);
}

}  // namespace arc
