#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/sound/ArcSound.h"
#include "arc/tile/ArcTile.h"
#include "arc/tile/ArcTilemap.h"
#include "dais/display/BitmapData.h"
#include "e2e/RunningGame.h"
#include "game/Reg.h"
#include "game/helpers/QUV.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/levelstuff/CollisionArray.h"

namespace gametest {

/// The real game loop (a hidden 416 x 240 game stepped on a manual clock, one update per frame) around a level
/// drawn as text, one character a tile: '#' solid, '=' one-way (solid from above only), anything else empty.
/// Each step updates the state's members and then separates the world colliders from the level's tiles, the
/// order in which play runs them.
class LevelLoop : public e2e::RunningGame {
protected:
    static constexpr int COLUMNS = 26;
    static constexpr int ROWS = 15;

    void SetUp() override {
        start(416, 240, 416, 240, 1.0);
        game::Reg::staticInit();
        state = arc::ArcG::get_state();
        world = lang::make<arc::ArcGroup>();
        e2e::ProbeState::onStep = [this](e2e::ProbeState&) {
            if (tilemap) arc::ArcG::overlap(world.get(), tilemap.get(), nullptr, separateFromTile);
        };
    }
    void TearDown() override {
        world->destroy();
        if (tilemap) tilemap->destroy();
        game::Reg::staticInit();
        RunningGame::TearDown();
    }

    /// Immovable colliders (the big box) are pushed out of the tiles all the same, as the play state does it.
    static bool separateFromTile(arc::ArcObject* a, arc::ArcObject* b) {
        arc::ArcObject* tile = dynamic_cast<arc::ArcTile*>(a) ? a : b;
        arc::ArcObject* other = tile == a ? b : a;
        if (other->get_immovable()) return game::helpers::QUV::forceSeparateSecond(*tile, *other);
        return arc::ArcObject::separate(a, b);
    }

    /// Rows from the top; missing rows and columns are empty.
    void level(const std::vector<std::string>& rows) {
        std::vector<int> tiles(COLUMNS * ROWS, 0);
        for (size_t row = 0; row < rows.size() && row < ROWS; ++row) {
            for (size_t column = 0; column < rows[row].size() && column < COLUMNS; ++column) {
                char c = rows[row][column];
                tiles[row * COLUMNS + column] = c == '#' ? 1 : c == '=' ? 2 : 0;
            }
        }
        game::Reg::collisionArray =
            std::make_shared<game::helpers::levelstuff::CollisionArray>(tiles, COLUMNS, ROWS, 16, std::vector<int>{2});
        tilemap = lang::make<arc::ArcTilemap>();
        tilemap->loadMapFromArray(tiles, COLUMNS, ROWS, lang::make<dais::BitmapData>(48, 16), 16, 16);
        tilemap->setTileProperties(2, arc::ArcObject::UP);
    }

    /// The game's sound effects, loaded, so a test can see which one plays.
    void sounds() {
        game::Reg::soundBank = lang::make<game::helpers::SoundBank>();
        game::Reg::soundBank->loadSounds();
    }
    bool playing(const std::string& name) const {
        auto sound = game::Reg::soundBank->getSound(name);
        return sound && sound->get_playing();
    }

    /// Puts a made entity on the stage (its sub-sprites with it) and among the world colliders.
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> entity) {
        for (const auto& sub : entity->subSprites) state->add(sub);
        state->add(entity);
        if (entity->collidesWithWorld) world->add(entity);
        return entity;
    }

    std::shared_ptr<arc::ArcState>   state;
    std::shared_ptr<arc::ArcGroup>   world;
    std::shared_ptr<arc::ArcTilemap> tilemap;
};

}  // namespace gametest
