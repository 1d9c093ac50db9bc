/*
 * Shows a menu of characters with the name, description and figure of the selected one, then
 * starts a game with the one picked. construct fills _chars, and create builds the texts and the
 * menu from it. Moving the selection calls onChange, which swaps the texts and the figure; picking
 * calls pick, which freezes the screen and sets the figure walking. update then waits for the
 * figure to pass the right edge before it calls startGame, so _frozen separates choosing from
 * leaving.
 */
#include "game/CharacterSelectState.h"

#include "arc/ArcG.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/math/ArcPoint.h"
#include "arc/text/ArcText.h"
#include "arc/util/ArcSignal.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/entities/Dummy.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/gui/MenuBox.h"

namespace game {

void CharacterSelectState::construct() {
    ArcState::construct(0);
    _chars.push_back({lang::make<entities::Dummy>(0, 0, PlayerTypes::Health), "Gorm", "3 Lives\nCharge Gun"});
    _chars.push_back({lang::make<entities::Dummy>(0, 0, PlayerTypes::Power), "Felwin", "2 Lives\nPowershots only"});
    _frozen = false;
}

void CharacterSelectState::create() {
    ArcState::create();
    _controlBox = helpers::ControlBox::get_instance();
    _controlBox->initMenuSet();

    _title = lang::make<arc::ArcText>(0, 32, arc::ArcG::width, std::string("SELECT A PLAYER"), 16);
    _title->set_font(std::string(FONT));
    _title->set_alignment("center");
    _title->screenCenter(arc::ArcAxes::X);
    add(_title);

    _charName = lang::make<arc::ArcText>(0, _title->get_y() + 32, 0);
    // The layout is chained from the title: with the title at y 32, the name stands at 64, the
    // description at 80 and the figures at 112.
    _charDesc = lang::make<arc::ArcText>(_charName->get_x(), _charName->get_y() + 16, 0);
    _charName->set_text(_chars[0].name);
    _charDesc->set_text(_chars[0].description);
    _charName->set_color(Reg::COL_RED);
    for (const auto& text : {_charName, _charDesc}) {
        text->set_font(std::string(FONT));
        text->set_alignment("center");
        text->screenCenter(arc::ArcAxes::X);
    }
    // Every figure is placed and animated now, though just one is added to the screen, so onChange
    // can swap them without further setup.
    for (const auto& c : _chars) {
        c.dummy->set_y(_charDesc->get_y() + 32);
        c.dummy->animation->play("walk");
        c.dummy->screenCenter(arc::ArcAxes::X);
    }
    _charDummy = _chars[0].dummy;
    add(_charName);
    add(_charDesc);
    add(_charDummy);

    _menu = lang::make<helpers::gui::MenuBox>(this);
    _menu->setCursor(lang::make<arc::ArcText>(0, 0, 0, std::string(">")));
    // The lambdas below capture this raw pointer, so the control box must outlive their use;
    // _controlBox holds it until onDestroy.
    auto* controls = _controlBox.get();
    using Control = helpers::gui::MenuBox::Control;
    _menu->setControls(Control::of(controls, [controls] { return controls->up->triggered; }),
                       Control::of(controls, [controls] { return controls->down->triggered; }),
                       Control::of(controls, [controls] { return controls->confirm->triggered; }),
                       Control::of(controls, [controls] { return controls->cancel->triggered; }));
    for (const auto& c : _chars) {
        // The item's label is the character's name, which is the key that both onChange and pick
        // use to tell which character is meant.
        _menu->addItem(c.name, helpers::gui::MenuItem::Callback::bind(this, &CharacterSelectState::pick));
    }
    _listening += _menu->sigOnSelectionChanged->connect(this, &CharacterSelectState::onChange);
    _menu->positionBox(arc::ArcG::width * 0.5, _charDummy->get_y() + _charDummy->get_height() + 32);
    add(_menu);
    _menu->flyInOptions();
}

CharacterSelectState::Character CharacterSelectState::getChar(const std::string& name) const {
    for (const auto& c : _chars) {
        if (c.name == name) return c;
    }
    return {};
}

void CharacterSelectState::onChange(std::shared_ptr<helpers::gui::MenuItem> item) {
    if (_frozen || !item) return;
    const Character c = getChar(item->get__currentValue().toString());
    // getChar returns an empty record for an unknown name, and its null figure must not replace
    // the one shown.
    if (c.name.empty()) return;
    _charName->set_text(c.name);
    _charDesc->set_text(c.description);
    // The new texts can differ in width, so they are centred again after they are set.
    _charName->screenCenter(arc::ArcAxes::X);
    _charDesc->screenCenter(arc::ArcAxes::X);
    remove(_charDummy);
    _charDummy = c.dummy;
    add(_charDummy);
}

void CharacterSelectState::pick(const lang::Dynamic& label) {
    if (_frozen) return;
    // This compares with the name given in construct, so renaming that character there needs the
    // same change here; any other label selects Health.
    _selectedCharacter = label.toString() == "Felwin" ? PlayerTypes::Power : PlayerTypes::Health;
    _menu->kill();
    // From here onChange and a second pick return at once, so the walking figure cannot be swapped
    // and the choice stays fixed.
    _frozen = true;
    _charDummy->velocity->set_x(100);
}

void CharacterSelectState::update(double elapsed) {
    ArcState::update(elapsed);
    if (_frozen && _charDummy && _charDummy->get_x() > arc::ArcG::width) startGame();
}

void CharacterSelectState::startGame() {
    arc::ArcG::switchState(lang::make<PlayState>(_selectedCharacter, true));
}

void CharacterSelectState::onDestroy() {
    _listening.disconnectAll();
    // Only one figure is a member at a time; the other is this screen's to destroy.
    for (auto& c : _chars) {
        // This must run while _charDummy is still set: the comparison leaves out the figure on
        // screen, which is a member of the state.
        if (c.dummy && c.dummy != _charDummy) c.dummy->destroy();
    }
    _chars.clear();
    _menu = nullptr;
    _controlBox = nullptr;
    _charName = nullptr;
    _charDesc = nullptr;
    _charDummy = nullptr;
    _title = nullptr;
    ArcState::onDestroy();
}

}  // namespace game
