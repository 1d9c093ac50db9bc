#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arc/util/ArcSignal.h"
#include "game/helpers/InputThing.h"
#include "game/helpers/SavedControls.h"
#include "lang/Object.h"

namespace arc {
class ArcActionDigital;
class ArcActionManager;
class ArcGamepad;
}  // namespace arc

namespace game::helpers {

/// The game's remappable controls: the action map (which keys and gamepad inputs trigger each of the seven
/// entries), kept in the save slot "controls", and the two action sets built from it: "gameplay" for the player
/// and the play state, "menu" for every menu. Readers use an action's `triggered`, refreshed once per update step
/// while its set is active.
class ControlBox : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.ControlBox";
    /// The entries in their order; up, down, jump (confirm) and shoot (cancel) must always keep an input, or no
    /// menu could be left.
    static const std::vector<std::string>& entryNames();
    static bool                            isRequired(const std::string& entry);
    using InputList = SavedControls::InputList;
    using ActionMap = SavedControls::ActionMap;
    using Action = std::shared_ptr<arc::ArcActionDigital>;

    static std::shared_ptr<ControlBox> get_instance();
    /// The action manager of the game's sets; made once by `setupManager`, null before.
    static const std::shared_ptr<arc::ArcActionManager>& get_manager() { return _manager; }
    /// Start values: no instance and no manager, as at program start.
    static void staticInit();
    /// Once at start-up: makes the manager, loads the controls (writing the defaults on a first start) and
    /// registers the manager with the engine's input managers, after the keyboard, mouse and gamepads.
    static void setupManager();

    ActionMap actionMap;
    /// Told, once per removal, the entry that `addInputThing` moved an input to.
    std::shared_ptr<arc::ArcSignal1<std::string>> sigActionMapChanged;

    // gameplay actions
    Action jump, jumpReleased, shoot, shootPressed, shootReleased, moveLeft, moveRight, pause;
    // menu actions; `down` is also in every gameplay set built after the menu set it came from
    Action up, down, confirm, cancel;

    /// The list of an entry; null for a name that is no entry.
    InputList* inputsOf(const std::string& entry);
    /// The first active gamepad with its dead zone set to 0.1; null for none.
    std::shared_ptr<arc::ArcGamepad> get_gamepad() const;

    /// Builds new gameplay actions from the map and registers a new set "gameplay" with `manager` (so
    /// `setupManager` must have run), selected for every device when `activate`. `reload` loads the controls
    /// first. Sets are never removed: the newest selected set is the one in charge.
    void initGameplaySet(bool activate = true, bool reload = false);
    /// The same for the menu actions and a set "menu".
    void initMenuSet(bool activate = true, bool reload = false);
    /// Binds the record's input to its entry and takes the same input away from every other entry (telling
    /// `sigActionMapChanged` once per removal). Refused (false, nothing changes) when that would leave up, down,
    /// jump or shoot without an input. Neither saves nor rebuilds the sets.
    bool addInputThing(const InputThing& record);
    /// Adds the record's input to the action in the trigger state (a gamepad input watches the first active pad).
    static void addInputThingToAction(const InputThing& record, const Action& action, int trigger);
    static bool isSameThing(const InputThing& a, const InputThing& b) { return a.isSameInput(b); }
    /// Each entry back to its one default key. Neither saves, nor rebuilds the sets, nor signals.
    void restoreDefaultControls();
    /// Reads the map from the slot "controls". A map that is missing or unusable gives the defaults, which are
    /// written to the slot.
    void loadControls();
    /// Stores the map. Where another game stored its bindings since this one last read or wrote them and this run
    /// has not changed its own, the other's stay and become this box's map.
    void saveControls();
    /// Adds the action to the manager's first set (made as "default" when there is none).
    void addToManager(const Action& action);

    /// Releases nothing: the one box serves every stage of the run, so the end of one leaves it as it is. It stays
    /// outside the destroy-once interface, which would mark the box destroyed while the game goes on reading it.
    void destroy() {}

    /// The map in its saved form, and back (see `SavedControls`).
    lang::Dynamic                   actionMapToDynamic() const;
    static std::optional<ActionMap> actionMapFromDynamic(const lang::Dynamic& value);

protected:
    friend struct lang::MakeAccess;
    /// The seven entries with the default keys.
    void construct();

private:
    // Made on first use; a fresh start forgets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<ControlBox>            _instance;
    static inline std::shared_ptr<arc::ArcActionManager> _manager;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    /// A new action named `name` fed by every input of the entry in the trigger state.
    Action makeAction(const std::string& name, const std::string& entry, int trigger);
    /// Registers a set of the actions in place of the one of the same name, and selects it for every device when
    /// asked.
    void registerSet(const std::string& name, const std::vector<Action>& actions, bool activate);
};

}  // namespace game::helpers
