#pragma once

#include <map>
#include <memory>
#include <string>

#include "arc/ArcState.h"
#include "lang/Connection.h"

namespace lang {
class Dynamic;
}  // namespace lang

namespace game {
class RemapSubState;
namespace helpers::gui {
class MenuBox;
class MenuItem;
}  // namespace helpers::gui

/// Binding the seven actions to keys and gamepad inputs: one menu entry per action with its inputs, a prompt that
/// takes the next input, "Restore Defaults" and "Save and Exit" (the only way out, and the only write).
class RemapState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "RemapState";
    /// The actions in menu order.
    static constexpr const char* ACTIONS[] = {"up", "down", "left", "right", "jump", "shoot", "pause"};

    void update(double elapsed) override;
    void create() override;
    void onDestroy() override;

    void remapAction(const std::string& action);
    void processRemap(std::string action, int inputID, bool isGamepad);
    void generateMenuLabelForAction(const std::string& action);
    void regenerateMenuLabels(std::string changed);
    void restoreDefaults(const lang::Dynamic& value);
    void saveAndExit(const lang::Dynamic& value);
    /// The entry text of an action: its name and its inputs' names; gamepad inputs get `padPrefix`.
    static std::string labelFor(const std::string& action, const std::string& padPrefix);

    const std::shared_ptr<helpers::gui::MenuBox>& get_menu() const { return _menu; }
    const std::shared_ptr<RemapSubState>&         get_subRemap() const { return _subRemap; }

protected:
    friend struct lang::MakeAccess;
    void construct();

private:
    double                                                         _inputDelay = 0.1;
    std::shared_ptr<helpers::gui::MenuBox>                         _menu;
    std::shared_ptr<RemapSubState>                                 _subRemap;
    std::map<std::string, std::shared_ptr<helpers::gui::MenuItem>> _menuMap;
    /// The listeners on the remap substate and on the control box, cut by `destroy` or when the screen goes.
    lang::Connections _listening;
};

}  // namespace game
