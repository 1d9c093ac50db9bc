#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcState.h"
#include "game/PlayerTypes.h"
#include "lang/Connection.h"

namespace lang {
class Dynamic;
}  // namespace lang

namespace arc {
class ArcText;
}  // namespace arc

namespace game {
namespace entities {
class Dummy;
}
namespace helpers {
class ControlBox;
namespace gui {
class MenuBox;
class MenuItem;
}  // namespace gui
}  // namespace helpers

/// The choice of character before a new game, once the game has been finished: the menu of names, the chosen
/// one's name, description and walking figure; a pick sends the figure off to the right and then starts play.
class CharacterSelectState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "CharacterSelectState";
    static constexpr const char* FONT = "assets/fonts/ARCADE_N.TTF";

    struct Character {
        std::shared_ptr<entities::Dummy> dummy;
        std::string                      name;
        std::string                      description;
    };

    void update(double elapsed) override;
    void create() override;
    void onDestroy() override;

    /// The record of that name; an empty record for none.
    Character getChar(const std::string& name) const;
    void      onChange(std::shared_ptr<helpers::gui::MenuItem> item);
    void      pick(const lang::Dynamic& label);
    void      startGame();

    const std::shared_ptr<helpers::gui::MenuBox>& get_menu() const { return _menu; }
    const std::shared_ptr<arc::ArcText>&          get_charName() const { return _charName; }
    const std::shared_ptr<entities::Dummy>&       get_charDummy() const { return _charDummy; }
    PlayerTypes                                   get_selectedCharacter() const { return _selectedCharacter; }
    bool                                          get_frozen() const { return _frozen; }

protected:
    friend struct lang::MakeAccess;
    void construct();

private:
    std::shared_ptr<helpers::gui::MenuBox> _menu;
    PlayerTypes                            _selectedCharacter = PlayerTypes::Health;
    std::shared_ptr<helpers::ControlBox>   _controlBox;
    std::vector<Character>                 _chars;
    std::shared_ptr<arc::ArcText>          _charName;
    std::shared_ptr<arc::ArcText>          _charDesc;
    std::shared_ptr<entities::Dummy>       _charDummy;
    std::shared_ptr<arc::ArcText>          _title;
    bool                                   _frozen = false;
    /// The listener on the menu's selection, cut by `destroy` or when the screen goes.
    lang::Connections _listening;
};

}  // namespace game
