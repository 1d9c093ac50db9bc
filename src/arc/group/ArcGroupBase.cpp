#include "arc/group/ArcGroupBase.h"

#include <cstdlib>

#include "arc/ArcG.h"
#include "arc/group/IArcSpriteGroup.h"
#include "lang/Class.h"
#include "arc/math/ArcRandom.h"
#include "arc/util/ArcArrayUtil.h"

namespace arc {

void ArcGroupBase::construct(int maxSize) {
    ArcBasic::construct();
    length = 0;
    _marker = 0;
    members = std::make_shared<MemberList>();
    set_maxSize(std::abs(maxSize));
    arcType = ArcType::GROUP;
}

void ArcGroupBase::update(double elapsed) {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (member && member->get_exists() && member->get_active()) member->update(elapsed);
    }
}

void ArcGroupBase::draw() {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (member && member->get_exists() && member->get_visible()) member->draw();
    }
}

void ArcGroupBase::kill() {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (member && member->get_exists()) member->kill();
    }
    ArcBasic::kill();
}

void ArcGroupBase::revive() {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (member && !member->get_exists()) member->revive();
    }
    ArcBasic::revive();
}

void ArcGroupBase::destroy() {
    ArcBasic::destroy();
    if (_memberAdded) _memberAdded->destroy();
    if (_memberRemoved) _memberRemoved->destroy();
    if (!members) return;
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (member) member->destroy();
    }
    members = nullptr;
}

void ArcGroupBase::clear() {
    length = 0;
    if (!members) return;
    if (_memberRemoved) {
        for (const Member& member : MemberList(*members)) {
            if (member) _memberRemoved->dispatch(member);
        }
    }
    ArcArrayUtil::clearArray(members.get());
}

int ArcGroupBase::getFirstNull() const {
    for (int i = 0; i < length; ++i) {
        if (!memberAt(i)) return i;
    }
    return -1;
}

int ArcGroupBase::set_maxSize(int size) {
    _maxSize = std::abs(size);
    if (_marker >= _maxSize) _marker = 0;
    if (_maxSize == 0 || !members || _maxSize >= length) return _maxSize;
    int oldLength = length;
    for (int i = _maxSize; i < oldLength; ++i) {
        Member member = memberAt(i);
        if (!member) continue;
        dispatchRemoved(member);
        member->destroy();
    }
    // A destroy above may have destroyed this group too.
    if (members) {
        ArcArrayUtil::setLength(*members, _maxSize);
        length = static_cast<int>(members->size());
    }
    return _maxSize;
}

ArcGroupBase::Member ArcGroupBase::memberAt(int index) const {
    if (!members || index < 0 || index >= static_cast<int>(members->size())) return nullptr;
    return (*members)[index];
}

ArcGroupBase::MemberSignal* ArcGroupBase::get_memberAdded() {
    if (!_memberAdded) _memberAdded = make<MemberSignal>();
    return _memberAdded.get();
}

ArcGroupBase::MemberSignal* ArcGroupBase::get_memberRemoved() {
    if (!_memberRemoved) _memberRemoved = make<MemberSignal>();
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
    int count = group->length;
    for (int i = 0; i < count; ++i) {
        Member member = group->memberAt(i);
        if (member && test(member.get(), x, y, inScreenSpace, camera)) return true;
    }
    return false;
}

ArcGroupBase::Member ArcGroupBase::addMember(const Member& object, bool* wasAdded) {
    if (wasAdded) *wasAdded = false;
    if (!object || !members) return object;
    if (indexOf(object) >= 0) return object;
    int slot = getFirstNull();
    if (slot >= 0) {
        (*members)[slot] = object;
    } else if (_maxSize > 0 && length >= _maxSize) {
        return object;
    } else {
        members->push_back(object);
        ++length;
    }
    if (wasAdded) *wasAdded = true;
    dispatchAdded(object);
    return object;
}

ArcGroupBase::Member ArcGroupBase::insertMember(int position, const Member& object, bool* wasAdded) {
    if (wasAdded) *wasAdded = false;
    if (!object || !members) return object;
    if (indexOf(object) >= 0) return object;
    if (position >= 0 && position < length && !memberAt(position)) {
        (*members)[position] = object;
    } else if (_maxSize == 0 || length < _maxSize) {
        // An out-of-range position appends at the nearer end instead of writing outside the list.
        int at = position < 0 ? 0 : (position > length ? length : position);
        members->insert(members->begin() + at, object);
        ++length;
    } else {
        return object;
    }
    if (wasAdded) *wasAdded = true;
    dispatchAdded(object);
    return object;
}

ArcGroupBase::Member ArcGroupBase::removeMember(const Member& object, bool splice) {
    if (!members) return nullptr;
    int index = indexOf(object);
    if (index < 0) return nullptr;
    if (splice) {
        members->erase(members->begin() + index);
        --length;
    } else {
        (*members)[index] = nullptr;
    }
    dispatchRemoved(object);
    return object;
}

ArcGroupBase::Member ArcGroupBase::replaceMember(const Member& oldObject, const Member& newObject) {
    int index = indexOf(oldObject);
    if (index < 0 || !members) return nullptr;
    (*members)[index] = newObject;
    dispatchRemoved(oldObject);
    dispatchAdded(newObject);
    return newObject;
}

ArcGroupBase::Member ArcGroupBase::firstAvailable(const Class* objectClass, bool force) const {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (!member || member->get_exists()) continue;
        if (objectClass && !objectClass->isInstance(member.get())) continue;
        if (force) {
            const Class* own = Class::ofInstance(*member);
            if (!objectClass || !own || own->name() != objectClass->name()) continue;
        }
        return member;
    }
    return nullptr;
}

ArcGroupBase::Member ArcGroupBase::recycleMember(const Class* objectClass, const std::function<Member()>& factory,
                                                 bool force, bool revive) {
    if (_maxSize > 0) {
        if (length < _maxSize) return recycleCreate(objectClass, factory);
        Member member = memberAt(_marker++);
        if (_marker >= _maxSize) _marker = 0;
        if (member && revive) member->revive();
        return member;
    }
    Member member = firstAvailable(objectClass, force);
    if (member) {
        if (revive) member->revive();
        return member;
    }
    return recycleCreate(objectClass, factory);
}

ArcGroupBase::Member ArcGroupBase::recycleCreate(const Class* objectClass, const std::function<Member()>& factory) {
    Member object;
    if (factory) {
        object = factory();
    } else if (objectClass) {
        object = objectClass->createAs<ArcBasic>();
    } else {
        return nullptr;
    }
    addMember(object);
    return object;
}

ArcGroupBase::Member ArcGroupBase::firstWhere(Pick pick) const {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (member && picks(pick, *member)) return member;
    }
    return nullptr;
}

ArcGroupBase::Member ArcGroupBase::randomMember(int startIndex, int count) const {
    if (startIndex < 0) startIndex = 0;
    if (count <= 0) count = length;
    if (!members || !ArcG::random) return nullptr;
    return ArcG::random->getObject(*members, nullptr, startIndex, count);
}

void ArcGroupBase::forEachPicked(Pick pick, const std::function<void(const Member&)>& onMember, bool recurse) {
    for (int i = 0; i < length; ++i) {
        Member member = memberAt(i);
        if (!member || !picks(pick, *member)) continue;
        if (recurse) {
            if (ArcGroupBase* group = resolveGroup(member.get())) group->forEachPicked(pick, onMember, true);
        }
        onMember(member);
    }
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
    for (size_t i = 0; i < members->size(); ++i) {
        if ((*members)[i] == object) return static_cast<int>(i);
    }
    return -1;
}

void ArcGroupBase::dispatchAdded(const Member& object) {
    if (_memberAdded) _memberAdded->dispatch(object);
}

void ArcGroupBase::dispatchRemoved(const Member& object) {
    if (_memberRemoved) _memberRemoved->dispatch(object);
}

}  // namespace arc
