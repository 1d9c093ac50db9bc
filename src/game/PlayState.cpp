/*
 * Builds and runs a single stage of play. Creation makes the collision groups first, then loads
 * the level, sorts its sprites into those groups, connects their signals and adds them to the
 * state in depth order. A step moves the members and then the player, and after that runs the
 * collision passes, whose filters decide whether a pair counts and whose handlers defeat, kick or
 * collect. The objects answer through signals, which lead back here to change the score, the lives
 * and the number of robots left. When no robot or no life is left, a summary sub-state takes over
 * and leads out of the stage.
 */
#include "game/PlayState.h"

#include <algorithm>
#include <string>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "arc/util/ArcSignal.h"
#include "dais/utils/Assets.h"
#include "game/Reg.h"
#include "game/entities/ChargeGun.h"
#include "game/entities/MagnetBullet.h"
#include "game/entities/hazards/Spikes.h"
#include "game/entities/invisible/PlayerSpawn.h"
#include "game/entities/magnetics/BigBox.h"
#include "game/entities/magnetics/enemies/FlyerEnemy.h"
#include "game/entities/platforms/MovingPlatform.h"
#include "game/entities/players/HealthGuy.h"
#include "game/entities/players/PowerGuy.h"
#include "game/entities/virtual/Bullet.h"
#include "game/entities/virtual/Magnetic.h"
#include "game/entities/virtual/Player.h"
#include "game/entities/virtual/Powerup.h"
#include "game/entities/virtual/enemies/EnemyBase.h"
#include "game/helpers/ComboBox.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HUD.h"
#include "game/helpers/HighScoreBox.h"
#include "game/helpers/Modes.h"
#include "game/helpers/MusicBox.h"
#include "game/helpers/QUV.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/effects/BGScroller.h"
#include "game/helpers/effects/Beam.h"
#include "game/helpers/effects/DustBox.h"
#include "game/helpers/effects/Dustcloud.h"
#include "game/helpers/effects/Explosion.h"
#include "game/helpers/effects/ScoreStringBox.h"
#include "game/helpers/effects/ScoreText.h"
#include "game/helpers/effects/TempSpriteSpawner.h"
#include "game/helpers/effects/Type.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "game/helpers/levelstuff/TiledLevel.h"
#include "game/helpers/text/FlashingColorText.h"
#include "game/substates/CountDownSubState.h"
#include "game/substates/PauseSubState.h"
#include "game/substates/SummarySubState.h"
#include "lang/Class.h"
#include "lang/Dynamic.h"
#include "lang/Error.h"
#include "lang/Num.h"

namespace game {

namespace {

using entities::virtual_::Magnetic;
using entities::virtual_::Player;
using entities::virtual_::Powerup;
using entities::virtual_::PU;
using entities::virtual_::QuvSprite;
using EnemyBase = entities::virtual_::enemies::EnemyBase;
using entities::hazards::Spikes;
using entities::magnetics::BigBox;

// Gives null for a null object as well as for one of another type, so callers test the result.
// Subclasses match too, which is why the collision code asks for the narrower type before the
// broader one.
template <class T>
T* as(arc::ArcBasic* object) {
    return dynamic_cast<T*>(object);
}

constexpr const char* BACKDROP = "assets/images/bg.png";

// Indexed by palette number minus one, so the order here ties the music to the stage ranges in
// paletteOfStage.
constexpr const char* TRACKS[] = {
    "assets/music/Holberd - Minuet in G major.ogg",
    "assets/music/Varnel - Te Deum.ogg",
    "assets/music/Vennick - Turkish March.ogg",
    "assets/music/Vennick - Requiem - Dies irae.ogg",
};

}  // namespace

// Resets the values that a new state does not set by itself. With _playerType empty, the next
// construct falls back to Health unless a new game names a character.
void PlayState::staticInit() {
    lives = 0;
    toNextItem = 5;
    currentPowerupNumber = 0;
    _playerType.reset();
}

// construction and stage building

void PlayState::construct(std::optional<PlayerTypes> playerType, bool isNewGame) {
    ArcState::construct(0);
    _isNewGame = isNewGame;
    // The fallback comes first and a new game's choice may then replace it. Without isNewGame the
    // playerType argument is ignored, so the character already chosen stays.
    if (!_playerType) _playerType = PlayerTypes::Health;
    if (isNewGame && playerType) _playerType = playerType;
    playerSpawnPoint = arc::ArcPoint::get();
}

// The order of the steps matters: the groups must exist before the stage is loaded into them, the
// enemies must be counted before the beams are made, and the sprites must be sorted before they
// are added.
void PlayState::create() {
    ArcState::create();
    if (arc::ArcG::get_mouse()) arc::ArcG::get_mouse()->set_visible(false);
    arc::ArcG::autoPause = false;
    arc::ArcG::camera->pixelPerfectRender = true;
    set_bgColor(0xFF000000);
    Reg::init();
    controlBox = helpers::ControlBox::get_instance();
    // A state made without isNewGame skips this block, so the score, the item countdown and the
    // session statistics go on from where they stood.
    if (_isNewGame) {
        helpers::Statbox::get_instance()->clearSessionStats();
        toNextItem = DEFAULT_ITEM_INTERVAL;
        currentPowerupNumber = 0;
        Reg::loadGame();
        Reg::totalScore = 0;
        // The best combo belongs to one game: a new game does not inherit the last one's.
        Reg::biggestCombo = 0;
        // Must come before loadCurrentStage, which reads the current level's index and path from
        // the same manager.
        helpers::levelstuff::LevelManager::get_instance()->loadFirstLevel();
        controlBox->initGameplaySet(true, true);
    } else {
        controlBox->initGameplaySet();
    }
    grpEntities = lang::make<arc::ArcGroup>();
    grpWorldColliders = lang::make<arc::ArcGroup>();
    grpPlayerColliders = lang::make<arc::ArcGroup>();
    grpMagnetics = lang::make<arc::ArcGroup>();
    grpHazards = lang::make<arc::ArcGroup>();
    mgrpHazardVictims = lang::make<arc::ArcGroup>();
    grpPowerups = lang::make<arc::ArcGroup>(6);
    // Needs the other groups in place already, because the power-ups are sorted into them at once.
    makePowerups();

    _bgScroller = lang::make<helpers::effects::BGScroller>(BACKDROP, helpers::effects::Type::VERTICAL, 0, -3);
    add(_bgScroller);
    // Added ahead of the tiles and the entities, so the flash lies behind the stage and does not
    // cover it.
    _screenFlasher = lang::make<arc::ArcSprite>(0, 0);
    _screenFlasher->makeGraphic(arc::ArcG::width, arc::ArcG::height);
    _screenFlasher->set_alpha(0);
    add(_screenFlasher);
    _dustBox = lang::make<helpers::effects::DustBox>();
    comboBox = lang::make<helpers::ComboBox>();
    scoreStringBox = lang::make<helpers::effects::ScoreStringBox>();
    _explosionSpawner = lang::make<helpers::effects::TempSpriteSpawner>(lang::Class::of<helpers::effects::Explosion>());
    // The summaries are made with comboBox->maxCombo, so the combo box has to exist by now.
    initSubStates();
    loadCurrentStage();
    countEnemies();
    processMagnetics();
    // One beam for each counted enemy: the stun power-up takes one per living robot, so a stage
    // with 8 robots needs at most 8 at once. They start killed, ready for recycling.
    grpBeams = lang::make<arc::ArcGroup>(totalEnemies);
    for (int i = 0; i < totalEnemies; ++i) {
        auto beam = lang::make<helpers::effects::Beam>(0, 0);
        beam->kill();
        grpBeams->add(beam);
    }
    addEntitiesToStage();
    addEffectsToStage();
    setupHUD();
    openSubState(_countDownSubState);
    playStageMusic();
}

// Fills the group up to its cap in advance, so that spawnPowerup can recycle a member instead of
// making a new one in the middle of play.
void PlayState::makePowerups() {
    for (int i = 0; i < grpPowerups->get_maxSize(); ++i) {
        // Position and type are placeholders, since spawn gives both anew when the item appears.
        auto powerup = lang::make<Powerup>(30, 30, PU::score);
        _listening += powerup->sigCollected->connect(Powerup::Signal::Listener::of(
            this, [this](const std::shared_ptr<Powerup>& collected) { processPowerup(*collected); }));
        grpPowerups->add(powerup);
        powerup->kill();
    }
    // Sorting also puts the items into _entityArray, which is how they reach the state later in
    // addEntitiesToStage.
    grpPowerups->forEach(arc::ArcGroup::Function::of(this, [this](const std::shared_ptr<arc::ArcBasic>& member) {
        sortColliders(std::dynamic_pointer_cast<arc::ArcSprite>(member));
    }));
}

// Called after addEntitiesToStage, so clouds, beams, explosions and combo texts are drawn over the
// entities.
void PlayState::addEffectsToStage() {
    _dustBox->get__sprites()->forEach(arc::ArcTypedGroup<helpers::effects::Dustcloud>::Function::of(
        this, [this](const std::shared_ptr<helpers::effects::Dustcloud>& cloud) { add(cloud); }));
    add(grpBeams);
    add(_explosionSpawner);
    add(comboBox);
    comboBox->textPool->forEach(helpers::ComboBox::TextPool::Function::of(
        this, [this](const std::shared_ptr<helpers::text::FlashingColorText>& text) { add(text); }));
    // The score texts are updated and drawn by their own group only: as members of the state too they would
    // rise and expire at twice their rate.
    add(scoreStringBox);
}

void PlayState::playStageMusic() const {
    auto music = helpers::MusicBox::get_instance();
    music->setMode(helpers::Modes::loop);
    music->set_volume(0.2);
    // Palette 2 plays TRACKS[1]. A palette outside 1 to 4 starts no track, and the test keeps the
    // index inside the array.
    if (palette >= 1 && palette <= 4) music->playTrack(TRACKS[palette - 1]);
}

// Needs no stage to be running: the menu asks for it before it makes the play state, and endStage
// asks for it ahead of the next one.
void PlayState::decodeBackdropAhead() {
    dais::Assets::decodeAhead({BACKDROP});
}

// Takes a stage number counted from 1. Stages 1 to 10 give palette 1, 11 to 19 give 2, 20 to 29
// give 3 and 30 to 39 give 4. Stage 40 would give 40 / 10 + 1 = 5 and so goes back to 1, as do the
// later ones.
int PlayState::paletteOfStage(int stage) {
    if (stage <= 10) return 1;
    const int chosen = stage / 10 + 1;
    return chosen > 4 ? 1 : chosen;
}

void PlayState::loadCurrentStage() {
    auto levels = helpers::levelstuff::LevelManager::get_instance();
    // The manager counts levels from 0 and paletteOfStage from 1: index 10 is stage 11 and gets
    // palette 2.
    palette = paletteOfStage(levels->currentLevelIndex + 1);
    // The fourth palette scrolls sideways, so the vertical scroller that create made is replaced.
    // The palette is known only here, after that scroller was added.
    if (palette == 4) {
        _bgScroller->destroy();
        _bgScroller = lang::make<helpers::effects::BGScroller>(BACKDROP, helpers::effects::Type::HORIZONTAL, -60, 0);
        add(_bgScroller);
    }
    _stage = lang::make<helpers::levelstuff::TiledLevel>(levels->currentLevel.path, this, palette);
    add(_stage->backgroundTiles);
    add(_stage->foregroundTiles);
    // processWorldCollision looks up solid tiles through Reg, so the shared grid has to be the one
    // of the stage just loaded.
    Reg::collisionArray = _stage->collisionArray;
    _stage->loadEntities(*grpEntities);
    // The spawn entity is turned into the player and is not sorted itself, so it does not reach
    // the screen. The other sprites go through _entityArray, because create does not add
    // grpEntities to the state.
    grpEntities->forEach(arc::ArcGroup::Function::of(this, [this](const std::shared_ptr<arc::ArcBasic>& member) {
        if (auto spawn = std::dynamic_pointer_cast<entities::invisible::PlayerSpawn>(member)) {
            addPlayer(*spawn, *_playerType);
        } else {
            sortColliders(std::dynamic_pointer_cast<arc::ArcSprite>(member));
        }
    }));
}

void PlayState::addPlayer(const entities::invisible::PlayerSpawn& spawn, PlayerTypes type) {
    // Kept beyond this call, because spawnPowerup drops its items at the same point.
    playerSpawnPoint->set(spawn.get_x(), spawn.get_y());
    // A marker of where the stage starts; it shows nothing.
    _spawnMarker = lang::make<arc::ArcSprite>(spawn.get_x(), spawn.get_y());
    _spawnMarker->makeGraphic(1, 1);
    _spawnMarker->set_visible(false);
    add(_spawnMarker);
    if (type == PlayerTypes::Health) {
        _player = lang::make<entities::players::HealthGuy>(this, spawn.get_x(), spawn.get_y(), _stage->collisionArray,
                                                           controlBox);
    } else if (type == PlayerTypes::Power) {
        _player = lang::make<entities::players::PowerGuy>(this, spawn.get_x(), spawn.get_y(), _stage->collisionArray,
                                                          controlBox);
    } else {
        throw lang::Error("No valid Player type selected");
    }
    // The character sets the number of lives for a new game only; on a later stage the remaining
    // lives carry over. This runs before setupHUD, which shows the value.
    if (_isNewGame) lives = _player->lives;
    if (_player->get_hasGun()) wireGun();
    // Put straight into the drawing list without sortColliders, which could place the player in
    // the collider groups. The player has passes of its own in update, where it is tested against
    // those groups.
    _entityArray.push_back(_player);
    using PlayerListener = Player::Signal::Listener;
    // The listeners hold the plain pointer, so they must be disconnected before _dustBox is
    // released; onDestroy keeps to that order.
    auto* dust = _dustBox.get();
    _listening += _player->sigJumped->connect(
        PlayerListener::of(dust, [dust](const std::shared_ptr<Player>& player) { dust->spawnJumpCloud(player); }));
    _listening += _player->sigTurned->connect(
        PlayerListener::of(dust, [dust](const std::shared_ptr<Player>& player) { dust->spawnTurnCloud(player); }));
    _listening += _player->sigWillRespawn->connect(this, &PlayState::onPlayerDefeated);
}

// Connects both the bullets that the pool holds now and those it adds later. Without the second
// part a bullet made during play would be neither drawn nor stopped by walls.
void PlayState::wireGun() {
    auto pool = _player->gun->ammoPool;
    pool->forEach(entities::virtual_::Gun::Pool::Function::of(
        this, [this](const std::shared_ptr<entities::virtual_::Bullet>& bullet) {
            grpWorldColliders->add(bullet);
            add(bullet);
        }));
    using BulletSignal = entities::virtual_::Gun::BulletSignal;
    _listening += _player->gun->sigAddedNewBullet->connect(
        BulletSignal::Listener::of(this, [this](const std::shared_ptr<entities::virtual_::Bullet>& bullet) {
            sortColliders(bullet);
            add(bullet);
        }));
    // The same pool object, not a copy, so bullets added to it later take part in the bullet pass
    // without further work.
    grpBullets = pool;
}

// The tests are independent, so one sprite may join several groups: a robot can be pulled as a
// magnetic and also be a hazard's victim. Null is ignored, which lets callers pass on the result
// of a failed cast.
void PlayState::sortColliders(const std::shared_ptr<arc::ArcSprite>& sprite) {
    if (!sprite) return;
    if (auto* quv = as<QuvSprite>(sprite.get())) {
        if (quv->collidesWithPlayer) grpPlayerColliders->add(sprite);
        if (quv->collidesWithWorld) grpWorldColliders->add(sprite);
    }
    if (as<Magnetic>(sprite.get())) grpMagnetics->add(sprite);
    if (as<Spikes>(sprite.get())) grpHazards->add(sprite);
    if (as<EnemyBase>(sprite.get())) mgrpHazardVictims->add(sprite);
    _entityArray.push_back(sprite);
}

void PlayState::addEntitiesToStage() {
    // Sprites that are no QuvSprite have no depth of their own and count as 0.
    auto depthOf = [](const std::shared_ptr<arc::ArcSprite>& sprite) {
        auto* quv = as<QuvSprite>(sprite.get());
        return quv ? quv->depth : 0;
    };
    // Stable, so sprites of equal depth keep the order in which they were loaded, and the overlap
    // on screen does not vary.
    std::stable_sort(_entityArray.begin(), _entityArray.end(),
                     [&](const auto& a, const auto& b) { return depthOf(a) < depthOf(b); });
    // Loops over a copy because sortColliders appends sub-sprites to _entityArray during the loop.
    // Looping over the member itself would invalidate the iterators.
    const auto entities = _entityArray;
    for (const auto& entity : entities) {
        auto*      quv = as<QuvSprite>(entity.get());
        const bool hasSubSprites = quv && quv->get_hasSubSprites();
        auto       addSubSprites = [&](bool inFront) {
            for (const auto& sub : quv->subSprites) {
                if (sub->get_allowCollisions() != arc::ArcObject::NONE) sortColliders(sub);
                // A sub-sprite of depth 1 goes in after its owner and is drawn over it; one of
                // depth 0 or -1 goes in before and lies behind.
                if ((depthOf(sub) > 0) == inFront) add(sub);
            }
        };
        if (hasSubSprites) addSubSprites(false);
        add(entity);
        if (hasSubSprites) addSubSprites(true);
    }
}

void PlayState::setupHUD() {
    // A second call keeps the HUD that is already there.
    if (hud) return;
    hud = lang::make<helpers::HUD>(this);
    // The statistic counts finished stages and is cleared for a new game, so the first stage shows
    // 0 + 1 = 1.
    const int stage = static_cast<int>(helpers::Statbox::get_instance()->getSessionStat("stagesCompleted")) + 1;
    // The table's top score and the best score held in Reg can differ, so the larger one is shown.
    // addToScore applies the same rule when it updates the item.
    const int best = std::max(helpers::HighScoreBox::get_instance()->getTopScoreValue(), Reg::highScore);
    hud->addHUDItem("score", 300, 8, "Score: ", Reg::totalScore, true);
    hud->addHUDItem("stage", 8, 8, "Stage: ", stage, true, 2, "0");
    hud->addHUDItem("lives", 8, 16, "Rest:  ", lives, true, 2, "0");
    hud->addHUDItem("hiscore", 150, 8, "Hiscore: ", best, true);
    add(hud);
}

void PlayState::initSubStates() {
    // The sub-states are members that are kept for reuse, the pause screen above all, so closing
    // one must not destroy it. In return onDestroy has to destroy them itself.
    destroySubStates = false;
    _subPause = lang::make<substates::PauseSubState>(this);
    _listening += _subPause->sigPickedExit->connect([] { arc::ArcG::resetGame(); });
    _subPause->closeCallback = lang::Callback<void()>::bind(this, &PlayState::resumeFromPause);
    persistentUpdate = false;
    auto levels = helpers::levelstuff::LevelManager::get_instance();
    // The score and combo passed here are those at the start of the stage. endStage replaces them
    // through setValues before the summary opens, and endTheGame does so for the other summary.
    _levelEndSubState = lang::make<substates::LevelEndSubState>(
        self<arc::ArcState>(),
        lang::Callback<void()>::bind(levels.get(), &helpers::levelstuff::LevelManager::loadNextLevel), Reg::totalScore,
        comboBox->maxCombo);
    _gameEndSubState = lang::make<substates::GameEndSubState>(
        self<arc::ArcState>(), lang::Delegate<void()>::of(this, [this] { prepareForGameExit(); }), Reg::totalScore,
        comboBox->maxCombo);
    _countDownSubState = lang::make<substates::CountDownSubState>();
}

// Adds to the value totalEnemies already has, so it must run once per state, after the entities
// are loaded.
void PlayState::countEnemies() {
    grpEntities->forEach([this](arc::ArcBasic& member) {
        if (as<EnemyBase>(&member)) ++totalEnemies;
    });
    enemiesLeft = totalEnemies;
}

// Connects the robots' signals. A robot joins the hazards while it is being pulled, so that it can
// strike other robots, and leaves them when it stops.
void PlayState::processMagnetics() {
    grpMagnetics->forEach(arc::ArcGroup::Function::of(this, [this](const std::shared_ptr<arc::ArcBasic>& member) {
        if (auto* enemy = as<EnemyBase>(member.get())) {
            using MagneticListener = Magnetic::MagneticSignal::Listener;
            auto* hazards = grpHazards.get();
            _listening += enemy->sigAttracted->connect(MagneticListener::of(
                hazards, [hazards](const std::shared_ptr<Magnetic>& pulled) { hazards->add(pulled); }));
            _listening += enemy->sigStopped->connect(MagneticListener::of(
                hazards, [hazards](const std::shared_ptr<Magnetic>& stopped) { hazards->remove(stopped); }));
            using Listener = QuvSprite::Signal::Listener;
            // This listener scores the defeat with the combo multiplier and the next one tells the
            // combo box about the same defeat, so their order can decide which multiplier counts.
            _listening +=
                enemy->sigDefeated->connect(Listener::of(this, [this](const std::shared_ptr<QuvSprite>& defeated) {
                    onEnemyDefeated(static_cast<EnemyBase&>(*defeated));
                }));
            auto* combo = comboBox.get();
            _listening +=
                enemy->sigDefeated->connect(Listener::of(combo, [combo](const std::shared_ptr<QuvSprite>& defeated) {
                    combo->onIncreaseTriggered(defeated.get());
                }));
            // Separate from the defeat: a defeat scores and lowers the count, while the later kill
            // may end the stage.
            _listening +=
                enemy->sigKilled->connect(Listener::of(this, [this](const std::shared_ptr<QuvSprite>& killed) {
                    onEnemyKilled(static_cast<EnemyBase&>(*killed));
                }));
        } else if (as<BigBox>(member.get())) {
            // Boxes are hazards from the start, unlike robots. Whether a touch does harm is
            // settled at the hit, from isDangerous and isInAir.
            grpHazards->add(member);
        }
    }));
}

// the frame

void PlayState::update(double elapsed) {
    // Drops one whole step after the pause closes, before handlePause can read the controls again.
    if (_justResumed) {
        _justResumed = false;
        return;
    }
    // Nothing moves and no pause is read while the time runs down. At 60 steps a second, a freeze
    // of 0.13 skips seven steps; the eighth brings the counter below 0 and runs in full.
    if (_frozen) {
        _freezeCounter -= elapsed;
        if (_freezeCounter > 0) return;
        _frozen = false;
    }
    ArcState::update(elapsed);
    handlePause();
    if (!_player) return;
    // Comes after the members have moved and before the passes, so the passes compare positions
    // from the same step.
    _player->step(elapsed);
    using Notify = arc::ArcG::OverlapNotify;
    using Process = arc::ArcG::OverlapProcess;
    // In these passes the filter decides whether the pair counts, and often pushes it apart; the
    // handler then deals with what the touch means.
    arc::ArcG::overlap(_player.get(), grpPlayerColliders.get(), Notify::bind(this, &PlayState::handlePlayerCollision),
                       Process::bind(this, &PlayState::processPlayerCollision));
    arc::ArcG::overlap(grpBullets.get(), grpMagnetics.get(), Notify::bind(this, &PlayState::handleBulletCollision));
    arc::ArcG::overlap(grpHazards.get(), mgrpHazardVictims.get(), Notify::bind(this, &PlayState::handleHazardCollision),
                       Process::bind(this, &PlayState::processHazardCollision));
    // The tiles come after the object passes, so a push into a wall by a platform or a box is
    // still corrected within the step.
    _stage->collideWithLevel(_player.get(), Notify::bind(this, &PlayState::handlePlayerWorldCollision),
                             Process::bind(this, &PlayState::processPlayerWorldCollision));
    _stage->collideWithLevel(grpWorldColliders.get(), Notify::bind(this, &PlayState::handleWorldCollision),
                             Process::bind(this, &PlayState::processWorldCollision));
}

void PlayState::onDestroy() {
    // The stage's objects may outlive this state: none of them calls back into it any more.
    _listening.disconnectAll();
    // Returns the point taken in construct. Setting the pointer to null afterwards keeps it from
    // being returned twice.
    if (playerSpawnPoint) playerSpawnPoint->put();
    playerSpawnPoint = nullptr;
    for (const auto& group : {grpEntities, grpPlayerColliders, grpWorldColliders, grpMagnetics, grpHazards, grpPowerups,
                              mgrpHazardVictims}) {
        // The groups are emptied rather than destroyed, because one sprite can belong to several
        // of them.
        if (group) group->clear();
    }
    if (_stage) _stage->destroy();
    for (const std::shared_ptr<arc::ArcState>& sub :
         {std::shared_ptr<arc::ArcState>(_subPause), std::shared_ptr<arc::ArcState>(_levelEndSubState),
          std::shared_ptr<arc::ArcState>(_gameEndSubState), std::shared_ptr<arc::ArcState>(_countDownSubState)}) {
        // The sub-state that is open at this moment is left out, as it is still the state's
        // current one.
        if (sub && sub != subState) sub->destroy();
    }
    _subPause = nullptr;
    _levelEndSubState = nullptr;
    _gameEndSubState = nullptr;
    _countDownSubState = nullptr;
    if (comboBox) comboBox->destroy();
    if (_dustBox) _dustBox->get__sprites()->destroy();
    _entityArray.clear();
    _stage = nullptr;
    _player = nullptr;
    _spawnMarker = nullptr;
    grpBullets = nullptr;
    controlBox = nullptr;
    hud = nullptr;
    comboBox = nullptr;
    scoreStringBox = nullptr;
    _dustBox = nullptr;
    _bgScroller = nullptr;
    _screenFlasher = nullptr;
    _lastEnemy.reset();
    // A running timer's callback uses _explosionSpawner through this state, so the timers are
    // cancelled before the spawner is let go.
    for (const auto& timer : _blowUpTimers) timer->cancel();
    _blowUpTimers.clear();
    _explosionSpawner = nullptr;
    ArcState::onDestroy();
}

void PlayState::openSubState(const std::shared_ptr<arc::ArcSubState>& requested) {
    // The engine keeps one pending request and the last one wins; a pause asked after the last robot left in the
    // same step would otherwise drop the summary, and the empty stage would never end.
    if (subStateChangePending() && urgency(requestedSubState().get()) > urgency(requested.get())) return;
    ArcState::openSubState(requested);
}

// Ranks the requests: the end of the game over the end of the stage, and both over the rest, null
// included. If the last robot and the last life go in the same step, the game's end wins whichever
// was asked first. Between equal ranks the later request wins.
int PlayState::urgency(const arc::ArcSubState* subState) const {
    if (!subState) return 0;
    if (subState == _gameEndSubState.get()) return 2;
    if (subState == _levelEndSubState.get()) return 1;
    return 0;
}

void PlayState::handlePause() {
    // The pause action may be missing from the current control set, hence the null test before it
    // is read.
    if (controlBox->pause && controlBox->pause->triggered && _canPause) {
        persistentUpdate = false;
        openSubState(_subPause);
    }
}

// Closing the pause sets up the gameplay controls again and has update drop its next step.
void PlayState::resumeFromPause() {
    controlBox->initGameplaySet();
    _justResumed = true;
}

void PlayState::flashBackground() {
    _screenFlasher->set_alpha(1);
    arc::ArcTween::tween(_screenFlasher, lang::Dynamic::makeRecord({{"alpha", 0.0}}), 0.2);
}

void PlayState::restartCurrentStage() {
    arc::ArcG::resetState();
}

// Zero or a negative length means the default duration. A new freeze replaces the time left
// instead of adding to it: 0.1 asked while 0.12 remains leaves 0.1.
void PlayState::freezeGame(double seconds) {
    _frozen = true;
    _freezeCounter = seconds > 0 ? seconds : FREEZE_DURATION;
}

void PlayState::blowUpEnemy(EnemyBase& enemy) {
    helpers::QUV::shakeCamera();
    // The centre is copied as numbers, so the explosions stay at this spot even if the enemy moves
    // or is gone when the timer fires.
    const double x = enemy.get_centerX();
    const double y = enemy.get_centerY();
    // Finished timers are dropped here, so the list does not grow with the number of enemies blown
    // up. The rest are kept for onDestroy to cancel.
    std::erase_if(_blowUpTimers, [](const std::shared_ptr<arc::ArcTimer>& timer) { return timer->finished; });
    auto timer = lang::make<arc::ArcTimer>();
    timer->start(BLOW_UP_INTERVAL,
                 arc::ArcTimer::Callback::of(this, [this, x, y](arc::ArcTimer*) { _explosionSpawner->spawn(x, y); }),
                 BLOW_UP_EXPLOSIONS);
    _blowUpTimers.push_back(timer);
}

// collision passes

bool PlayState::separates(arc::ArcObject* a, arc::ArcObject* b) const {
    return arc::ArcObject::separate(a, b);
}

// Robots and power-ups are let through without being pushed apart, so the player overlaps them and
// the handler decides the outcome. A ghost passes through robots and other magnetics. The grace
// period ignores robots and power-ups but leaves boxes solid.
bool PlayState::processPlayerCollision(arc::ArcObject* player, arc::ArcObject* other) {
    if (as<entities::platforms::MovingPlatform>(other)) {
        // The platform the player is dropping through does not count. The reference is weak: once
        // it has expired it yields null, which matches no platform, so platforms are solid again.
        return other == _player->dropThroughObject.lock().get() ? false : separates(player, other);
    }
    if (as<Spikes>(other)) return separates(player, other);
    if (as<Powerup>(other)) return !_player->gracePeriodActive;
    // Must be asked before Magnetic, or robots would be treated as solid objects.
    if (as<EnemyBase>(other)) return !_player->isGhost && !_player->gracePeriodActive;
    if (as<Magnetic>(other)) return !_player->isGhost && separates(player, other);
    return separates(player, other);
}

void PlayState::handlePlayerCollision(arc::ArcObject*, arc::ArcObject* other) {
    _player->updateVelocity();
    if (_player->touching & arc::ArcObject::DOWN) {
        // Held weakly, so remembering what the player stands on does not keep that object alive.
        _player->colliderBelow = other->weakSelf<arc::ArcObject>();
    }
    if (auto* enemy = as<EnemyBase>(other)) {
        // There are three outcomes. A dangerous robot defeats a player who is not invincible and
        // stays unharmed. A harmless one is kicked and defeated. A dangerous one that meets an
        // invincible player is defeated without a kick.
        if (enemy->isDangerous && !_player->isInvincible) {
            _player->defeat();
            return;
        }
        if (!enemy->isDangerous) _player->kick();
        // Set before the defeat, so that the robot already faces the way the player does when
        // defeat runs.
        enemy->set__dir(_player->get__dir());
        enemy->defeat();
    } else if (auto* box = as<BigBox>(other)) {
        // Leaves the top 4 pixels of the box harmless, so that one can land on it. With the box at
        // y 100, a player whose lower edge is at 103 is standing on it, while one at 110 is hit
        // from the side.
        const bool fromTheSide = _player->get_y() + _player->get_height() > box->get_y() + 4;
        // y grows downwards, so a player who is rising is spared as well.
        if (!_player->isInvincible && box->isDangerous && _player->vel->get_y() >= 0 && fromTheSide) {
            _player->defeat();
        }
    } else if (as<Spikes>(other)) {
        if (!_player->isInvincible) _player->defeat();
    } else if (auto* powerup = as<Powerup>(other)) {
        // The effect comes through sigCollected, which makePowerups connected to processPowerup.
        powerup->collect();
    }
}

void PlayState::handleBulletCollision(arc::ArcObject* bullet, arc::ArcObject* target) {
    auto* shot = as<entities::virtual_::Bullet>(bullet);
    auto* magnetic = as<Magnetic>(target);
    if (!shot || !magnetic) return;
    shot->handleHit(target);
    auto*        charged = as<entities::MagnetBullet>(bullet);
    // A bullet without a charge passes on 0, the same value the stun power-up uses.
    const double charge = charged ? charged->charge : 0;
    // The sign is opposite to the flight: a shot with direction 1 and charge 2 affects the target
    // with -2, one with direction -1 with 2.
    magnetic->affect(-shot->get__dir() * charge);
}

// A box is pushed apart from the victim as a solid body. Another magnetic counts only while it is
// dangerous, so a robot that is pulled but harmless passes through. What remains, such as spikes,
// counts on contact.
bool PlayState::processHazardCollision(arc::ArcObject* hazard, arc::ArcObject* victim) {
    if (as<BigBox>(hazard)) return separates(hazard, victim);
    if (auto* pulled = as<Magnetic>(hazard)) return pulled->isDangerous;
    return true;
}

void PlayState::handleHazardCollision(arc::ArcObject* hazard, arc::ArcObject* victim) {
    auto* robot = as<EnemyBase>(victim);
    if (!robot) return;
    auto* magnetic = as<Magnetic>(hazard);
    if (magnetic && !magnetic->isDangerous) {
        auto* box = as<BigBox>(hazard);
        // A box that is not marked dangerous still defeats a robot while it is in the air; one
        // resting on the ground does not.
        if (box && box->isInAir) robot->defeat();
        return;
    }
    robot->defeat();
}

bool PlayState::processPlayerWorldCollision(arc::ArcObject* tiles, arc::ArcObject* player) {
    // The flag is tested first, so a player who may pass through the world is not moved by the
    // tiles at all.
    return _player->canCollideWithWorld && separates(tiles, player);
}

void PlayState::handlePlayerWorldCollision(arc::ArcObject*, arc::ArcObject*) {
    _player->updateVelocity();
}

bool PlayState::processWorldCollision(arc::ArcObject* tiles, arc::ArcObject* object) {
    if (as<BigBox>(object)) return helpers::QUV::forceSeparateSecond(*tiles, *object);
    // A flyer on its way down may sink through one-way tiles. If neither of its lower corners is
    // in a solid tile, it is pushed apart sideways only; with one corner in solid ground it is
    // stopped as usual.
    if (auto* flyer = as<entities::magnetics::enemies::FlyerEnemy>(object)) {
        const double bottom = flyer->get_y() + flyer->get_height();
        auto&        grid = *Reg::collisionArray;
        if (flyer->passesThroughOneway && flyer->velocity->get_y() > 0 &&
            !grid.isPointInSolid(flyer->get_x(), bottom) &&
            !grid.isPointInSolid(flyer->get_x() + flyer->get_width(), bottom)) {
            return arc::ArcObject::separateX(tiles, object);
        }
    }
    return separates(tiles, object);
}

void PlayState::handleWorldCollision(arc::ArcObject* tiles, arc::ArcObject* object) {
    // Bullets need telling that they struck a wall; for the other objects the separation in the
    // filter is enough.
    if (auto* bullet = as<entities::virtual_::Bullet>(object)) bullet->handleHit(tiles);
}

// defeats, score, power-ups, lives, exits

void PlayState::onEnemyDefeated(EnemyBase& enemy) {
    freezeGame(0.13);
    // Lowered before calculatePowerup runs, which gives no item once the stage is empty.
    enemiesLeft -= 1;
    helpers::Statbox::get_instance()->addToSessionStat("totalKilled", 1);
    // Remembers, without owning it, the robot whose kill will end the stage.
    if (enemiesLeft == 0) _lastEnemy = enemy.self<EnemyBase>();
    // A robot worth 100 at multiplier 3 brings 300, and the text above it shows the same number.
    const int points = comboBox->multiplier * enemy.scoreValue;
    addToScore(points);
    scoreStringBox->spawnScoreText(enemy.get_x() + enemy.get_width() / 2, enemy.get_y(), points);
    arc::ArcG::camera->shake(0.01, 0.1);
    calculatePowerup();
}

void PlayState::onEnemyKilled(EnemyBase& enemy) {
    // Both tests are needed. Robots defeated earlier may be killed after the count has reached 0,
    // and they must not open the summary ahead of the last one.
    if (enemiesLeft <= 0 && &enemy == _lastEnemy.lock().get()) endStage();
}

void PlayState::addToScore(int points) {
    Reg::totalScore += points;
    // Reg::highScore follows the running score, while the HUD shows the larger of it and the
    // table. With 5000 at the top of the table, going from 1200 to 1300 sets highScore to 1300 and
    // the HUD still reads 5000.
    if (Reg::totalScore > Reg::highScore) {
        Reg::highScore = Reg::totalScore;
        hud->updateHUDItem("hiscore",
                           std::max(helpers::HighScoreBox::get_instance()->getTopScoreValue(), Reg::highScore));
    }
    hud->updateHUDItem("score", Reg::totalScore);
}

void PlayState::calculatePowerup() {
    toNextItem = lang::num::subWrap(toNextItem, 1);
    // If the countdown runs out on the last robot, it stays at 0 or below, and the item comes with
    // the next defeat that leaves robots standing.
    if (toNextItem <= 0 && enemiesLeft > 0) {
        // Keeps the index inside the array; a number outside it starts again with the first type.
        if (currentPowerupNumber < 0 || currentPowerupNumber >= static_cast<int>(Powerup::array.size())) {
            currentPowerupNumber = 0;
        }
        spawnPowerup(Powerup::array[static_cast<size_t>(currentPowerupNumber)]);
        toNextItem = DEFAULT_ITEM_INTERVAL;
    }
}

void PlayState::spawnPowerup(PU type) {
    auto powerup = std::dynamic_pointer_cast<Powerup>(grpPowerups->recycle());
    // Without a free power-up the type is not advanced, so the same one is tried at the next turn.
    if (!powerup) return;
    powerup->spawn(playerSpawnPoint->get_x(), playerSpawnPoint->get_y(), type);
    // The types come in a fixed cycle: with four of them, 3 is followed by 0.
    currentPowerupNumber = (currentPowerupNumber + 1) % static_cast<int>(Powerup::array.size());
}

// Called once an item is collected. Ghost and invincibility are effects that the player carries,
// so they are handed on; the other types act on the stage, the score or the lives here.
void PlayState::processPowerup(Powerup& powerup) {
    switch (powerup.get_type()) {
        case PU::score:
            addToScore(500);
            scoreStringBox->spawnScoreText(powerup.get_centerX(), powerup.get_centerY(), 500);
            break;
        case PU::combo:
            comboBox->forceIncrease(1);
            break;
        case PU::ghost:
            _player->processPowerup(powerup.get_type());
            Reg::soundBank->playSound("ghost");
            break;
        case PU::invincible:
            _player->processPowerup(powerup.get_type());
            Reg::soundBank->playSound("powerup", true);
            break;
        case PU::stun:
            flashBackground();
            freezeGame(0.1);
            grpMagnetics->forEach([this](arc::ArcBasic& member) {
                auto* robot = as<EnemyBase>(&member);
                // Defeated robots stay in the group, so they are passed over here.
                if (!robot || !robot->get_alive()) return;
                robot->affect(0);
                if (auto beam = std::dynamic_pointer_cast<arc::ArcSprite>(grpBeams->recycle())) {
                    // Brings the recycled beam back at the middle of the robot's lower edge.
                    beam->reset(robot->get_x() + robot->get_width() / 2, robot->get_y() + robot->get_height());
                }
            });
            break;
        case PU::life:
            lives += 1;
            hud->updateHUDItem("lives", lives);
            Reg::soundBank->playSound("1up");
            break;
    }
}

void PlayState::onPlayerDefeated() {
    // Counts the spare lives: with 2 left the player may be defeated twice and come back, and the
    // third defeat ends the game.
    if (lives > 0) {
        lives -= 1;
        hud->updateHUDItem("lives", lives);
        _player->respawn();
        return;
    }
    endTheGame();
}

void PlayState::endStage() {
    decodeBackdropAhead();  // for the next stage, while the summary shows
    // Closes a combo that is still running, so that maxCombo includes it when it is read below.
    comboBox->forceEndCombo();
    // setupHUD of the next stage derives its stage number from this.
    helpers::Statbox::get_instance()->addToSessionStat("stagesCompleted", 1);
    // Shows the best combo of this stage, whereas the summary at the game's end shows that of the
    // whole game.
    _levelEndSubState->setValues(Reg::totalScore, comboBox->maxCombo);
    Reg::biggestCombo = std::max(Reg::biggestCombo, comboBox->maxCombo);
    openSubState(_levelEndSubState);
}

void PlayState::endTheGame() {
    // The stage in which the game ends counts toward the best combo like every cleared one.
    comboBox->forceEndCombo();
    Reg::biggestCombo = std::max(Reg::biggestCombo, comboBox->maxCombo);
    // Reads Reg::biggestCombo after the line above has raised it, so a record set in this last
    // stage is shown too.
    _gameEndSubState->setValues(Reg::totalScore, Reg::biggestCombo);
    openSubState(_gameEndSubState);
}

void PlayState::prepareForGameExit() {
    // Copied before Reg is cleared, because the score entry still needs both numbers.
    const int score = Reg::totalScore;
    const int combo = Reg::biggestCombo;
    Reg::totalScore = 0;
    Reg::biggestCombo = 0;
    if (helpers::HighScoreBox::get_instance()->isScoreViable(score)) {
        // The next screens are made through hooks that InitState fills in, so this code does not
        // depend on their classes.
        if (auto* entry = helpers::levelstuff::LevelManager::makeScoreEntry) {
            arc::ArcG::switchState(entry(score, combo, nullptr));
        }
        return;
    }
    // A score that does not make the table leads straight back to the menu.
    if (makeMenu) arc::ArcG::switchState(makeMenu());
}

}  // namespace game
