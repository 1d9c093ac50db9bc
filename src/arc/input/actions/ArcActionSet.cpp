/*
 * Keeps a named group of digital and analog actions in two optional lists and evaluates them while
 * the group is active, digital ones first. `add` and `remove` choose the list by the action's type
 * and cast to the matching class. `construct` makes both lists, destroying drops them and `add`
 * makes a missing one again, so the other methods treat an absent list as empty. `fromJson` builds
 * a set from lists of names such as the manager exports, and `attachSteamController` adds or
 * removes the actions' Steam inputs for one controller.
 */
#include "arc/input/actions/ArcActionSet.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "arc/input/actions/ArcActionInput.h"
#include "arc/input/actions/ArcActionInputAnalogSteam.h"
#include "arc/input/actions/ArcActionInputDigitalSteam.h"
#include "arc/util/ArcDestroyUtil.h"

namespace arc {
namespace {

using Json = nlohmann::ordered_json;

/// The text of a JSON value: a string as it stands, anything else as JSON text.
std::string textOf(const Json& value) {
    // `dump` alone would leave quotes around a string; it serves the rest, so a number 7 becomes
    // the text 7.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

template <class List>
bool addTo(std::optional<List>& list, const std::shared_ptr<typename List::value_type::element_type>& action) {
    // Null also when the cast in `add` failed because the action's class does not fit its type;
    // such an action is refused.
    if (!action) return false;
    if (!list) list.emplace();
    // Compared by pointer, so two actions with the same name can both be in the list.
    if (std::find(list->begin(), list->end(), action) != list->end()) return false;
    list->push_back(action);
    return true;
}

template <class List>
bool removeFrom(std::optional<List>& list, const std::shared_ptr<typename List::value_type::element_type>& action,
                bool destroy) {
    if (!list || !action) return false;
    auto found = std::find(list->begin(), list->end(), action);
    if (found == list->end()) return false;
    list->erase(found);
    // The pointer passed in by `remove` is its own share of the action, which keeps it alive after
    // the erase.
    if (destroy) action->destroy();
    return true;
}

/// Drops the list, then destroys what it held, in its order.
template <class List>
void destroyAll(std::optional<List>& list) {
    if (!list) return;
    // Taken out of the set before anything is destroyed, so an action whose destroy reaches back
    // into the set cannot disturb the loop below.
    const List actions = std::move(*list);
    list.reset();
    for (const auto& action : actions) ArcDestroyUtil::destroy(action);
}

Json actionRecord(const ArcAction& action) {
    Json record = Json::object();
    record["steamHandle"] = action.steamHandle;
    record["name"] = action.name;
    record["type"] = static_cast<int>(action.type);
    return record;
}

template <class List>
Json actionRecords(const std::optional<List>& list) {
    Json records = Json::array();
    if (list) {
        for (const auto& action : *list) records.push_back(actionRecord(*action));
    }
    return records;
}

/// Names from the member `key`, each turned into an action by `make`; false when the member is not a list.
template <class List, class Make>
bool readActions(const Json& record, const char* key, List& list, Make make) {
    auto found = record.find(key);
    // A missing or null member counts as an empty list; only a value of another kind makes the
    // record unusable.
    if (found == record.end() || found->is_null()) return true;
    if (!found->is_array()) return false;
    for (const auto& element : *found) list.push_back(make(textOf(element)));
    return true;
}

}  // namespace

void ArcActionSet::construct(const std::string& setName, std::optional<DigitalList> digital,
                             std::optional<AnalogList> analog) {
    // A set that no manager holds therefore evaluates at once; one added to a manager is marked
    // again by `addSet`.
    active = true;
    name = setName;
    // A list left out becomes an empty one, so a new set has both lists present.
    digitalActions = digital ? std::move(digital) : DigitalList{};
    analogActions = analog ? std::move(analog) : AnalogList{};
}

bool ArcActionSet::add(const std::shared_ptr<ArcAction>& action) {
    if (!action) return false;
    // Every type but DIGITAL goes on to the analog list, where the cast lets only analog actions
    // in.
    if (action->type == ArcInputType::DIGITAL) {
        return addTo(digitalActions, std::dynamic_pointer_cast<ArcActionDigital>(action));
    }
    return addTo(analogActions, std::dynamic_pointer_cast<ArcActionAnalog>(action));
}

bool ArcActionSet::remove(const std::shared_ptr<ArcAction>& action, bool destroy) {
    if (!action) return false;
    if (action->type == ArcInputType::DIGITAL) {
        return removeFrom(digitalActions, std::dynamic_pointer_cast<ArcActionDigital>(action), destroy);
    }
    return removeFrom(analogActions, std::dynamic_pointer_cast<ArcActionAnalog>(action), destroy);
}

void ArcActionSet::update() {
    if (!active) return;
    // A callback may add or remove actions of this set, destroy it or make its manager drop it.
    lang::CallOut guard(*this);
    // The result of the first walk decides on the second: once a digital callback has ended the
    // set, the analog list must not be touched.
    if (updateEach(digitalActions, guard)) updateEach(analogActions, guard);
}

// True means the caller may go on to the next list; an absent list is no reason to stop.
template <class List>
bool ArcActionSet::updateEach(const std::optional<List>& list, lang::CallOut<ArcActionSet>& guard) {
    // A callback that empties the list as a whole, or replaces it, ends its walk.
    if (!list) return true;
    return guard.each(*list, [](ArcAction& action) { action.update(); });
}

void ArcActionSet::onDestroy() {
    destroyAll(digitalActions);
    destroyAll(analogActions);
}

std::string ArcActionSet::toJson() const {
    Json record = Json::object();
    record["name"] = name;
    record["digitalActions"] = actionRecords(digitalActions);
    record["analogActions"] = actionRecords(analogActions);
    record["active"] = active;
    return record.dump(1, '\t');
}

std::shared_ptr<ArcActionSet> ArcActionSet::fromJson(const nlohmann::ordered_json&     record,
                                                     const ArcActionDigital::Callback& digitalCallback,
                                                     const ArcActionAnalog::Callback&  analogCallback) {
    if (!record.is_object()) return nullptr;
    DigitalList digital;
    AnalogList  analog;
    bool        lists = readActions(record, "digitalActions", digital, [&](const std::string& actionName) {
        return lang::make<ArcActionDigital>(actionName, digitalCallback);
    });
    // Once the digital list has failed, the analog one is not read and the record is refused
    // below.
    lists = lists && readActions(record, "analogActions", analog, [&](const std::string& actionName) {
                return lang::make<ArcActionAnalog>(actionName, analogCallback);
            });
    auto found = record.find("name");
    // The name has no default: a record without one gives null, and the actions read so far are
    // let go.
    if (!lists || found == record.end() || found->is_null()) return nullptr;
    return lang::make<ArcActionSet>(textOf(*found), std::move(digital), std::move(analog));
}

void ArcActionSet::attachSteamController(int handle, bool attach) {
    attachSteamControllerSub(handle, attach, ArcInputType::DIGITAL);
    attachSteamControllerSub(handle, attach, ArcInputType::ANALOG);
}

void ArcActionSet::attachSteamControllerSub(int handle, bool attach, ArcInputType inputType) {
    // A copy under the base type: one loop serves both kinds, and changes to the set's own lists
    // meanwhile do not disturb it.
    std::vector<std::shared_ptr<ArcAction>> actions;
    if (inputType == ArcInputType::DIGITAL && digitalActions) {
        actions.assign(digitalActions->begin(), digitalActions->end());
    } else if (inputType == ArcInputType::ANALOG && analogActions) {
        actions.assign(analogActions->begin(), analogActions->end());
    }
    for (const auto& action : actions) {
        // -1 stands for no Steam handle; such an action is left alone when attaching and when
        // detaching.
        if (action->steamHandle == -1) continue;
        std::shared_ptr<ArcActionInput> bound;
        if (action->inputs) {
            for (const auto& input : *action->inputs) {
                // The ID must be the handle itself: an input bound to -2 does not count as bound
                // to controller 0. Of several matches the last is kept.
                if (input->device == ArcInputDevice::STEAM_CONTROLLER && input->deviceID == handle) bound = input;
            }
        }
        // Attaching twice leaves one input per handle, and detaching where none is bound does
        // nothing.
        if (attach && !bound) {
            if (inputType == ArcInputType::DIGITAL) {
                action->addGenericInput(lang::make<ArcActionInputDigitalSteam>(action->steamHandle, 2, handle));
            } else {
                action->addGenericInput(lang::make<ArcActionInputAnalogSteam>(action->steamHandle, 1, 3, handle));
            }
        } else if (!attach && bound) {
            // Removed here, after the search, because taking it out inside the loop would change
            // the list being walked.
            action->remove(bound);
        }
    }
}

}  // namespace arc
