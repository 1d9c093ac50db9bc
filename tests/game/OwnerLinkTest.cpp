#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "arc/ArcState.h"
#include "arc/group/ArcTypedGroup.h"
#include "game/GameFixture.h"
#include "game/PlayState.h"
#include "game/entities/virtual/Bullet.h"
#include "game/entities/virtual/Gun.h"
#include "game/entities/virtual/Item.h"
#include "game/entities/virtual/QuvSprite.h"
#include "game/helpers/HUD.h"
#include "game/helpers/HUDItem.h"
#include "game/helpers/gui/MenuBox.h"
#include "game/helpers/levelstuff/TiledLevel.h"
#include "game/substates/PauseSubState.h"
#include "lang/Error.h"

namespace {

using namespace game;

// An owner made but not yet held by a shared owner, as one is inside its own C++ constructor: a weak link to it
// would reach nothing for good, and its holder would go on as if it had none (a HUD whose state never updates
// its flashers, a bullet that never tells its gun).
class OwnerLinkTest : public gametest::GameFixture {};

TEST_F(OwnerLinkTest, EveryWeakLinkToAnOwnerRefusesOneThatNoSharedOwnerHolds) {
    struct Case {
        const char*           holder;
        std::function<void()> link;
    };
    const Case cases[] = {
        {"A HUD's state",
         [] {
             arc::ArcState unheld;
             lang::make<helpers::HUD>(&unheld);
         }},
        {"A HUD item's HUD",
         [] {
             helpers::HUD unheld;
             lang::make<helpers::HUDItem>(&unheld);
         }},
        {"A level's play state",
         [] {
             PlayState unheld;
             lang::make<helpers::levelstuff::TiledLevel>(std::string("assets/data/levels/level1.tmx"), &unheld);
         }},
        {"A pause menu's parent",
         [] {
             arc::ArcState unheld;
             lang::make<substates::PauseSubState>(&unheld);
         }},
        {"A menu's state",
         [] {
             arc::ArcGroup unheld;
             lang::make<helpers::gui::MenuBox>(&unheld);
         }},
        {"A gun's owner",
         [] {
             entities::virtual_::QuvSprite unheld;
             lang::make<entities::virtual_::Gun>(&unheld);
         }},
        {"A bullet's gun",
         [] {
             entities::virtual_::Gun unheld;
             lang::make<entities::virtual_::Bullet>(0, 0, &unheld);
         }},
        {"An item's owner",
         [] {
             entities::virtual_::QuvSprite unheld;
             lang::make<entities::virtual_::Item>()->set_owner(&unheld);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        try {
            c.link();
            ADD_FAILURE() << "no throw";
        } catch (const lang::Error& e) {
            EXPECT_EQ(e.what(), std::string(c.holder) + " must be held by a shared owner");
        }
    }
}

}  // namespace
