#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "arc/input/actions/ArcActionAnalog.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcInputType.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/CallOut.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace arc {

/// A named group of digital and analog actions switched on and off together: the action manager selects sets for
/// devices, marks the selected ones active and updates every set once per step; only an active set lets its actions
/// evaluate. The set owns its actions.
class ArcActionSet : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionSet";
    using DigitalList = lang::WalkList<std::shared_ptr<ArcActionDigital>>;
    using AnalogList = lang::WalkList<std::shared_ptr<ArcActionAnalog>>;

    ArcActionSet() = default;

protected:
    friend struct lang::MakeAccess;
    /// Missing lists become empty ones.
    void construct(const std::string& setName, std::optional<DigitalList> digital = std::nullopt,
                   std::optional<AnalogList> analog = std::nullopt);

public:
    /// The manager finds sets by it (`getSetIndex`).
    std::string name;
    /// In the order they were added; none after `destroy`.
    std::optional<DigitalList> digitalActions;
    std::optional<AnalogList>  analogActions;
    /// Whether `update` evaluates the actions; true at construction, then kept by the manager.
    bool active = true;

    /// Appends the action to the list of its type; false when it is there already.
    bool add(const std::shared_ptr<ArcAction>& action);
    /// Takes the action out of the list of its type, destroying it when asked; false when it was not there.
    bool remove(const std::shared_ptr<ArcAction>& action, bool destroy = true);
    /// When active: every digital action, then every analog action, in list order. An action taken out of the set
    /// by an earlier one's callback is not updated; a callback that destroys the set, or makes its manager drop it,
    /// ends the update.
    void update();
    /// Destroys every action and drops both lists.
    void onDestroy() override;
    /// The set as JSON text, tab-indented: "name", "digitalActions" and "analogActions" (each action as its
    /// "steamHandle", "name" and "type"), "active".
    std::string toJson() const;
    /// A set from a record of the manager's export ("name" and lists of action names), with new actions that have
    /// the given callbacks and no inputs. Null for null, a record without a usable "name", or lists that are not
    /// lists.
    static std::shared_ptr<ArcActionSet> fromJson(const nlohmann::ordered_json&     record,
                                                  const ArcActionDigital::Callback& digitalCallback,
                                                  const ArcActionAnalog::Callback&  analogCallback);
    /// Adds (or with `attach` false removes) a Steam input on every action that has a Steam handle.
    void attachSteamController(int handle, bool attach = true);
    void attachSteamControllerSub(int handle, bool attach, ArcInputType inputType);

private:
    /// False once a callback ended the set.
    template <class List>
    bool updateEach(const std::optional<List>& list, lang::CallOut<ArcActionSet>& guard);
};

}  // namespace arc
