#include "game/Reg.h"

#include "arc/util/ArcSave.h"
#include "game/PlayState.h"
#include "game/entities/virtual/Player.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/Controller.h"
#include "game/helpers/HighScoreBox.h"
#include "game/helpers/MusicBox.h"
#include "game/helpers/SaveBox.h"
#include "game/helpers/SheetBox.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "lang/Class.h"
#include "lang/Object.h"

namespace game {

namespace {

/// The game's classes known by their dotted names from the start.
void registerClasses() {
    lang::Class::of<helpers::SaveBox>();
    lang::Class::of<helpers::HighScoreBox>();
    lang::Class::of<helpers::MusicBox>();
    lang::Class::of<helpers::SheetBox>();
    lang::Class::of<helpers::Statbox>();
    lang::Class::of<helpers::SoundBank>();
    lang::Class::of<helpers::ControlBox>();
    lang::Class::of<PlayState>();
}

}  // namespace

void Reg::staticInit() {
    playState = nullptr;
    collisionArray = nullptr;
    saveInitialized = false;
    save = nullptr;
    optionsSave = nullptr;
    saveBox = nullptr;
    locale = "en-EN";
    soundEnabled = true;
    soundBank = nullptr;
    controlBox = nullptr;
    hooks.disconnectAll();
    totalScore = 0;
    biggestCombo = 0;
    highScore = 0;
    lives = 0;
    gameBeaten = false;

    helpers::Controller::staticInit();
    helpers::ControlBox::staticInit();
    helpers::SaveBox::destroyInstance();
    helpers::HighScoreBox::destroyInstance();
    helpers::MusicBox::destroyInstance();
    helpers::SheetBox::destroyInstance();
    helpers::Statbox::destroyInstance();
    helpers::levelstuff::LevelManager::destroyInstance();
    PlayState::staticInit();
    // Every player reads the controls through this static; a fresh start keeps no control box of the last run.
    entities::virtual_::Player::_controller = nullptr;
    registerClasses();
}

void Reg::init() {
    helpers::Controller::checkForGamepad();
    if (!soundBank) soundBank = lang::make<helpers::SoundBank>();
    saveBox = helpers::SaveBox::get_instance();
}

void Reg::loadGame() {
    saveBox->setSaveSlot(helpers::SaveSlots::game);
    if (saveBox->load()) return;
    // The failed load kept the slot selected. When the slot cannot be written the game goes on with what is in
    // memory; otherwise the load reads back what this save wrote.
    if (!saveBox->save()) return;
    saveBox->setSaveSlot(helpers::SaveSlots::game);
    saveBox->load();
}

void Reg::initSave(const std::string& name) {
    if (saveInitialized && save) return;
    save = lang::make<arc::ArcSave>();
    save->bind(name.empty() ? GAME_ID : name);
    saveInitialized = true;
}

void Reg::saveGame() {
    saveBox->setSaveSlot(helpers::SaveSlots::game);
    saveBox->save();
}

}  // namespace game
