/*
 * Drives the real engine loop with queued SDL key events and checks what the player, its gun and
 * the sound bank do frame by frame. The `PlayerLoop` fixture builds a small tile level, a
 * `HealthGuy` and its bullets, and hooks its own step into `ProbeState::onStep`. A test queues
 * keys, calls `frames`, and then reads positions, velocities and state classes. A queued key is
 * seen only when the next frame runs, so the order of `key` and `frames` calls decides which step
 * reacts. Nearly every test calls `settle` first, to begin from a player standing on the ledge.
 */
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RunningGame.h"
#include "arc/addons/util/ArcFSM.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/math/ArcPoint.h"
#include "arc/sound/ArcSound.h"
#include "arc/tile/ArcTilemap.h"
#include "dais/display/BitmapData.h"
#include "game/Reg.h"
#include "game/entities/ChargeGun.h"
#include "game/entities/MagnetBullet.h"
#include "game/entities/players/HealthGuy.h"
#include "game/entities/virtual/Idle.h"
#include "game/entities/virtual/Jump.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/effects/Flasher.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "support/TempStorage.h"

namespace {

using arc::ArcG;
using e2e::ProbeState;
using game::Reg;
using game::entities::MagnetBullet;
using game::entities::players::HealthGuy;
using game::entities::virtual_::Idle;
using game::entities::virtual_::Jump;
using game::entities::virtual_::Player;
using game::helpers::ControlBox;
using game::helpers::levelstuff::CollisionArray;

// At 16 pixels a tile, 26 by 15 tiles make 416 by 240 pixels, the game size given to `start`. The
// three must change together.
constexpr int COLUMNS = 26;
constexpr int ROWS = 15;
constexpr int SOLID = 1;
constexpr int ONE_WAY = 2;
/// The top of the one-way ledge (row 10, columns 4 to 8) and of the floor (row 14, with a gap at columns 20 to 22).
constexpr double LEDGE_TOP = 160;
constexpr double FLOOR_TOP = 224;
constexpr double HITBOX_HEIGHT = 18;

// Tiles are stored row by row, so a tile's index is row * COLUMNS + column. The ledge fills
// indices 264 to 268, and the floor's gap is at 384 to 386.
std::vector<int> fixtureLevel() {
    std::vector<int> tiles(COLUMNS * ROWS, 0);
    for (int column = 4; column <= 8; ++column) tiles[10 * COLUMNS + column] = ONE_WAY;
    for (int column = 0; column < COLUMNS; ++column)
        if (column < 20 || column > 22) tiles[14 * COLUMNS + column] = SOLID;
    return tiles;
}

/// The key of a control: its key code for SDL and its scan code.
struct Key {
    SDL_Keycode  sym;
    SDL_Scancode code;
};
constexpr Key LEFT{SDLK_LEFT, SDL_SCANCODE_LEFT};
constexpr Key RIGHT{SDLK_RIGHT, SDL_SCANCODE_RIGHT};
constexpr Key DOWN{SDLK_DOWN, SDL_SCANCODE_DOWN};
constexpr Key JUMP{SDLK_c, SDL_SCANCODE_C};
constexpr Key SHOOT{SDLK_x, SDL_SCANCODE_X};

/// The default character on a small level through the running loop, with the game's controls at their default
/// keys. Each step does what the play state does around its player: the members update, then the player's step,
/// then the player against the level's tiles, whose notify calls the player back.
class PlayerLoop : public e2e::RunningGame {
protected:
    void SetUp() override {
        // The window is exactly twice the 416 by 240 game, matching the zoom of 2.
        start(832, 480, 416, 240, 2.0);
        Reg::soundBank = lang::make<game::helpers::SoundBank>();
        Reg::soundBank->loadSounds();
        ControlBox::setupManager();
        ControlBox::get_instance()->initGameplaySet();
        auto state = ArcG::get_state();
        map = lang::make<arc::ArcTilemap>();
        // 48 by 16 pixels hold three 16-pixel tiles, enough for indices 0, SOLID and ONE_WAY.
        auto sheet = lang::make<dais::BitmapData>(48, 16, true, 0xFF808080u);
        map->loadMapFromArray(fixtureLevel(), COLUMNS, ROWS, arc::ArcGraphic::fromBitmapData(sheet, false, "tiles"), 16,
                              16);
        // With only the top side solid, the ledge catches a player from above.
        map->setTileProperties(ONE_WAY, arc::ArcObject::UP);
        state->add(map);
        // The player gets the level as this array while the engine collides against `map`. Both
        // come from `fixtureLevel`, so they agree.
        level = std::make_shared<CollisionArray>(fixtureLevel(), COLUMNS, ROWS, 16, std::vector<int>{ONE_WAY});
        Reg::collisionArray = level;
        // 64, 128 is column 4, row 8: above the ledge, so a new player has to fall before it
        // stands.
        player = lang::make<HealthGuy>(state.get(), 64, 128, level, ControlBox::get_instance());
        state->add(player);
        // The pool's bullets join the state so that the state's own update moves them.
        for (const auto& bullet : *player->gun->ammoPool->members) state->add(bullet);
        // `onStep` is static and this lambda holds the fixture's `this`; the base `TearDown`
        // clears it before the fixture goes away.
        ProbeState::onStep = [this](ProbeState&) {
            player->step(ArcG::elapsed);
            ArcG::collide(map.get(), player.get(),
                          lang::detached([this](arc::ArcObject*, arc::ArcObject*) { player->updateVelocity(); }));
            // Recorded after the collision, so each entry is the state in which that step ended.
            states.push_back(player->fsm->stateClass->name());
        };
    }
    // The base goes first, because it destroys the state and the player in it; the statics the
    // player used are reset only afterwards.
    void TearDown() override {
        RunningGame::TearDown();
        Player::_controller = nullptr;
        Reg::staticInit();
    }

    void key(Key k, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = k.sym;
        event.key.keysym.scancode = k.code;
        push(event);
    }
    /// Pressed before the next frame and let go after `count` frames.
    void tap(Key k, int count = 1) {
        // The release is only queued here. The game sees it in the first frame run after `tap`
        // returns.
        key(k, true);
        frames(count);
        key(k, false);
    }
    bool isIn(const lang::Class& stateClass) const { return player->fsm->stateClass == &stateClass; }
    /// Frames until the player stands on something, at most `limit`.
    void settle(int limit = 120) {
        // Runs no frame if the player is already idle. A failed ASSERT ends only this helper, and
        // the calling test goes on.
        for (int i = 0; i < limit && !isIn(lang::Class::of<Idle>()); ++i) frames(1);
        ASSERT_TRUE(isIn(lang::Class::of<Idle>()));
    }
    double                        bottom() const { return player->get_y() + player->get_height(); }
    // Gives the first live bullet in pool order, or null when none is in flight.
    std::shared_ptr<MagnetBullet> flyingBullet() const {
        for (const auto& bullet : *player->gun->ammoPool->members)
            if (bullet->get_alive()) return std::static_pointer_cast<MagnetBullet>(bullet);
        return nullptr;
    }

    TempStorage                      storage;
    std::shared_ptr<arc::ArcTilemap> map;
    std::shared_ptr<CollisionArray>  level;
    std::shared_ptr<HealthGuy>       player;
    std::vector<std::string>         states;
};

TEST_F(PlayerLoop, ANewPlayerStartsInTheAirAndLandsOnTheOneWayLedge) {
    int landings = 0;
    frames(1);
    player->sigLanded->add(lang::detached([&landings](std::shared_ptr<Player>) { ++landings; }));
    EXPECT_EQ(states.front(), "entities.virtual.Jump");
    settle();
    EXPECT_TRUE(Reg::soundBank->getSound("land")->get_playing());
    // Five more frames on the ledge show that standing there does not signal further landings.
    frames(5);
    EXPECT_DOUBLE_EQ(bottom(), LEDGE_TOP);
    EXPECT_EQ(landings, 1);
}

TEST_F(PlayerLoop, WalksAtEightySixPixelsPerSecondAndStopsAtOnce) {
    settle();
    double start = player->get_x();
    key(RIGHT, true);
    frames(30);
    // Half a second at 86 px/s is 43 pixels, which fits on the 80-pixel ledge.
    EXPECT_NEAR(player->get_x() - start, 86.0 * 30 / 60, 1e-9);
    EXPECT_TRUE(player->isWalking);
    key(RIGHT, false);
    frames(1);
    double stopped = player->get_x();
    frames(5);
    EXPECT_DOUBLE_EQ(player->get_x(), stopped);
    EXPECT_EQ(player->animation->get_name(), "idle");
}

TEST_F(PlayerLoop, AHeldJumpRisesAtTwoHundredAndSixAndAReleasedOneIsCut) {
    settle();
    double ground = player->get_y();
    key(JUMP, true);
    frames(1);
    EXPECT_DOUBLE_EQ(player->vel->get_y(), -206 + 600.0 / 60) << "the jump, then one frame of gravity";
    // y grows downwards, so the highest point is the smallest y.
    double highest = ground;
    // The rise lasts 206 / 600 s, about 21 frames, so 40 frames include the peak.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        highest = std::min(highest, player->get_y());
    }
    // v² / 2g gives about 35.4 pixels; the tolerance covers the difference between whole frames
    // and the continuous formula.
    EXPECT_NEAR(ground - highest, 206.0 * 206 / (2 * 600), 3.0) << "a full jump";
    key(JUMP, false);
    settle();

    key(JUMP, true);
    // After three frames the speed is still about -176, faster than the 100 px/s limit, so the
    // release has something to cut.
    frames(3);
    key(JUMP, false);
    frames(1);
    EXPECT_DOUBLE_EQ(player->vel->get_y(), -100 + 600.0 / 60) << "cut to 100 px/s, then gravity";
}

/// Walks off the ledge's right end and presses jump in the given update of the fall.
struct LateJump {
    // Counted from 1 after the frame that entered `Jump`: 4 runs three frames of falling and
    // presses jump for the fourth.
    int  update;
    bool jumps;
};

class PlayerLateJump : public PlayerLoop, public testing::WithParamInterface<LateJump> {};

TEST_P(PlayerLateJump, AJumpJustAfterWalkingOffALedgeStillCounts) {
    settle();
    key(RIGHT, true);
    while (!isIn(lang::Class::of<Jump>())) frames(1);
    key(RIGHT, false);
    frames(GetParam().update - 1);
    key(JUMP, true);
    frames(1);
    EXPECT_EQ(player->jumped, GetParam().jumps);
    EXPECT_EQ(player->vel->get_y() < 0, GetParam().jumps);
}

// 4 and 5 sit on either side of the window's end: the last update that still jumps and the first
// that does not.
INSTANTIATE_TEST_SUITE_P(Window, PlayerLateJump,
                         testing::Values(LateJump{1, true}, LateJump{4, true}, LateJump{5, false}));

TEST_F(PlayerLoop, DownDropsThroughTheOneWayLedgeButNotThroughTheFloor) {
    settle();
    tap(DOWN);
    EXPECT_EQ(player->get_allowCollisions(), arc::ArcObject::ANY & ~arc::ArcObject::DOWN);
    EXPECT_TRUE(player->get_isDroppingDown());
    // `tap` already ran one frame, so these five make six.
    frames(5);
    EXPECT_EQ(player->get_allowCollisions(), arc::ArcObject::ANY) << "six frames without the floor side";
    settle();
    EXPECT_DOUBLE_EQ(bottom(), FLOOR_TOP);

    tap(DOWN);
    frames(10);
    EXPECT_TRUE(isIn(lang::Class::of<Idle>()));
    EXPECT_DOUBLE_EQ(bottom(), FLOOR_TOP) << "solid ground below: no drop";
}

TEST_F(PlayerLoop, LeavingTheScreenAtAnEdgeComesBackAtTheOppositeOne) {
    settle();
    tap(DOWN);
    settle();
    key(LEFT, true);
    double lowest = 416;
    bool   wrapped = false;
    for (int i = 0; i < 90 && !wrapped; ++i) {
        frames(1);
        // The player starts near the left edge, so an x above 300 can only come from wrapping.
        wrapped = player->get_x() > 300;
        lowest = std::min(lowest, player->get_x());
    }
    key(LEFT, false);
    EXPECT_TRUE(wrapped) << "left edge to right edge";
    // One frame of walking is about 1.43 pixels, so the last x seen before the wrap must lie
    // within one such step of -8.
    EXPECT_LE(lowest, -8 + 86.0 / 60);

    // Through the gap in the floor and in at the top.
    key(LEFT, true);
    bool fellIn = false;
    // Still walking left, now from the right edge, the player reaches the gap at x 320 to 368.
    for (int i = 0; i < 120 && !fellIn; ++i) {
        frames(1);
        fellIn = player->get_y() < 100;
    }
    key(LEFT, false);
    EXPECT_TRUE(fellIn) << "bottom edge to top edge";
}

TEST_F(PlayerLoop, ATapFiresAWhiteShotThatFliesAtThreeHundredAndLeavesThePoolFreeOffScreen) {
    settle();
    tap(SHOOT);
    // The shot leaves on release, which `tap` queued and this frame handles.
    frames(1);
    auto shot = flyingBullet();
    ASSERT_NE(shot, nullptr);
    EXPECT_DOUBLE_EQ(shot->velocity->get_x(), 300);
    EXPECT_EQ(shot->get_color() & 0xFFFFFF, 0xFFFFFFu);
    // One frame adds 1/60 of a full charge: 110 * (1 + 0.7 / 60) is about 111.28, against 187 when
    // full.
    EXPECT_NEAR(shot->charge, 110 * (1 + 0.7 / 60), 1e-9) << "one frame of charge";
    double x = shot->get_x();
    frames(2);
    EXPECT_DOUBLE_EQ(shot->get_x() - x, 2 * 300.0 / 60);
    // At 5 pixels a frame, 100 frames cover 500 pixels, more than the screen's 416.
    for (int i = 0; i < 100 && shot->get_alive(); ++i) frames(1);
    EXPECT_FALSE(shot->get_alive()) << "a shot that left the screen is back in the pool";
}

TEST_F(PlayerLoop, AFullChargeFiresARedShotAndPlaysTheChargeSoundOnce) {
    settle();
    // Collects the distinct channels heard playing; a restart on a new channel would add a second
    // entry.
    std::set<const void*> chargeSounds;
    key(SHOOT, true);
    // A full charge takes 60 frames, so the last ten also show that it stays at 1.0.
    for (int i = 0; i < 70; ++i) {
        frames(1);
        auto sound = Reg::soundBank->getSound("charge");
        if (sound->get_playing()) chargeSounds.insert(sound->get_channel().get());
    }
    EXPECT_EQ(chargeSounds.size(), 1u);
    EXPECT_DOUBLE_EQ(player->gun->charge, 1.0);
    key(SHOOT, false);
    frames(1);
    auto shot = flyingBullet();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->get_color() & 0xFFFFFF, 0xFF0000u);
    EXPECT_DOUBLE_EQ(shot->charge, 110 * 1.7);
    EXPECT_FALSE(Reg::soundBank->getSound("charge")->get_playing()) << "stopped by the release";
    EXPECT_TRUE(Reg::soundBank->getSound("zap")->get_playing());
}

TEST_F(PlayerLoop, AShotReleasedInTheStepOfATurnFliesTheNewWayFromTheNewSide) {
    settle();
    ASSERT_EQ(player->get__dir(), 1);
    key(SHOOT, true);
    frames(5);
    const double centre = player->get_x() + player->get_width() / 2;
    key(LEFT, true);
    // No frame runs between the two events, so one step sees both the turn and the release.
    key(SHOOT, false);
    frames(1);
    key(LEFT, false);
    EXPECT_EQ(player->get__dir(), -1);
    auto shot = flyingBullet();
    ASSERT_NE(shot, nullptr);
    EXPECT_DOUBLE_EQ(shot->velocity->get_x(), -300);
    EXPECT_DOUBLE_EQ(shot->get_x() + shot->get_width() / 2, centre - 6) << "from the muzzle ahead of the new facing";
}

TEST_F(PlayerLoop, ADefeatWhileChargingSilencesTheChargeAndFiresNothing) {
    settle();
    key(SHOOT, true);
    frames(30);
    ASSERT_TRUE(Reg::soundBank->getSound("charge")->get_playing());
    player->defeat();
    frames(1);
    EXPECT_FALSE(Reg::soundBank->getSound("charge")->get_playing());
    // The release that would otherwise fire the half-charged shot.
    key(SHOOT, false);
    frames(1);
    EXPECT_EQ(flyingBullet(), nullptr) << "no input reaches a defeated player";
}

}  // namespace
