/*
 * Checks the content built for the armies: first the soldier templates in the library, then the
 * scene objects made from them. The scene tests call makeDuel before building, because the armies
 * take their numbers from the duel's players; one builds directly, the other through a registered
 * scene that is loaded over frames. Soldiers show only once frames have run, so positions and
 * references are checked right after the direct build and the shown counts later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/army/FightModeController.h"
#include "game/army/VFXManager.h"
#include "game/common/SceneObjectHelper.h"
#include "tests/game/army/ArmyFixture.h"

using namespace engine;
using namespace game;

namespace armytest {
namespace {

using ArmyContentTest = ArmyTest;

TEST_F(ArmyContentTest, SoldierTemplatesGrowByTypeAndCarryTheirSidesColour) {
    // Starts at zero, so even the first type must have a positive height.
    float lastHeight = 0.f;
    for (size_t t = 0; t < 4; ++t) {
        for (const auto* set : {&lib.playerSoldiers, &lib.aiSoldiers}) {
            GameObject* go = (*set)[t].get();
            ASSERT_TRUE(go) << t;
            EXPECT_FALSE(go->activeSelf());
            auto* c = go->getComponent<Character>();
            ASSERT_TRUE(c);
            EXPECT_FLOAT_EQ(c->speed, 20.f);
            // The template carries one life; an army gives its own soldiers the value of their
            // type.
            EXPECT_EQ(c->lives, 1);
            auto* rb = go->getComponent<Rigidbody>();
            ASSERT_TRUE(rb);
            EXPECT_TRUE(rb->isKinematic());
            EXPECT_TRUE(hasAny(rb->constraints(), RigidbodyConstraints::FreezePositionY));
            EXPECT_TRUE(hasAny(rb->constraints(), RigidbodyConstraints::FreezeRotationY));
            EXPECT_TRUE(go->getComponent<CapsuleCollider>());
        }
        // The collider is measured at the template's own scale, so growth may come from the
        // capsule or from the Transform.
        float height = lib.playerSoldiers[t]
                           ->getComponent<CapsuleCollider>()
                           ->geometry(lib.playerSoldiers[t]->transform()->localScale())
                           .height;
        EXPECT_GT(height, lastHeight);
        lastHeight = height;
    }
    // Fixes the size of the smallest type: 1.1 units at half scale. The scene test multiplies the
    // same 1.1 by kCharactersScale.
    EXPECT_NEAR(lib.playerSoldiers[0]->getComponent<CapsuleCollider>()->geometry(Vec3(0.5f)).height, 1.1f,
                1e-4f);

    // The first renderer is the body in the side's colour; one shared material per side, so the
    // crowd batches. A soldier is one object: showing and hiding it touches no children.
    auto body = [](GameObject* go) { return go->getComponent<MeshRenderer>()->sharedMaterial(); };
    Color blue = body(lib.playerSoldiers[0].get())->color();
    Color red = body(lib.aiSoldiers[0].get())->color();
    EXPECT_GT(blue.b, blue.r);
    EXPECT_GT(red.r, red.b);
    // Compares the material itself, not its colour: an equal copy would look the same but split
    // the batch.
    EXPECT_EQ(body(lib.playerSoldiers[3].get()), body(lib.playerSoldiers[0].get()));
    // Every soldier of the field draws in a handful of instanced batches: one per mesh.
    std::set<const Mesh*> meshes;
    // Meshes are gathered by address over both sides and all types, so one shared by several
    // templates counts once.
    for (const auto* set : {&lib.playerSoldiers, &lib.aiSoldiers}) {
        for (size_t t = 0; t < 4; ++t) {
            GameObject* go = (*set)[t].get();
            EXPECT_EQ(go->transform()->childCount(), 0);
            for (MeshRenderer* r : go->getComponents<MeshRenderer>()) meshes.insert(r->mesh().get());
            // Contact events reach every behaviour of the object without spilling to the heap.
            EXPECT_LE(go->getComponents<Behaviour>().size(), 8u);
        }
    }
    EXPECT_LE(meshes.size(), 10u);
}

TEST_F(ArmyContentTest, TheSceneHoldsBothArmiesFacingEachOtherWithTheFightObjects) {
    // The number is exactly a full army: 50 * (1 + 40 + 1600 + 64000) = 3,282,050. Both sides
    // should therefore show every soldier without reporting a shortage.
    makeDuel(3282050, 3282050);
    ArmyContent::buildSceneObjects(lib);
    // Each army logs its maximum once while the scene is being built, before any frame.
    EXPECT_EQ(rt.log().count("Max Player number = 3,282,050"), 2);

    auto* mine = SceneObjectHelper::getSceneObjectByName("PlayerArmy")->getComponent<ArmyController>();
    auto* theirs = SceneObjectHelper::getSceneObjectByName("AIArmy")->getComponent<ArmyController>();
    ASSERT_TRUE(mine && theirs);
    EXPECT_TRUE(mine->isPlayer);
    EXPECT_FALSE(theirs->isPlayer);
    EXPECT_EQ(ArmyController::AllArmyControllers.size(), 2u);
    for (ArmyController* a : {mine, theirs}) {
        ASSERT_EQ(a->allFormations.size(), 4u);
        for (const auto& f : a->allFormations) EXPECT_EQ(f->numCharacters, 50);
        ASSERT_TRUE(a->baseObject);
    }
    // The player's front line just off the table with everything behind it; the computer's mirrored.
    const float front = ArmyContent::kFrontDistance;
    // Starting values beyond any real position. The player's line faces greater z, so its front is
    // the maximum; the computer's faces smaller z, so its front is the minimum.
    float playerFront = -1e9f, aiFront = 1e9f;
    for (size_t f = 0; f < 4; ++f) {
        for (const Vec3& p : mine->allFormations[f]->poses()) playerFront = std::max(playerFront, p.z);
        for (const Vec3& p : theirs->allFormations[f]->poses()) aiFront = std::min(aiFront, p.z);
    }
    EXPECT_NEAR(playerFront, -front, 1e-3f);
    EXPECT_NEAR(aiFront, front, 1e-3f);
    // The stand with the number is behind its own front line: further from the middle, on the side
    // its army occupies.
    EXPECT_LT(basePos(mine).z, -front);
    EXPECT_GT(basePos(theirs).z, front);
    // On the flank, clear of the widest line of the front block.
    const ArmyFormation* singles = mine->allFormations[0].get();
    float widest = 0.f;
    for (const Vec3& p : singles->poses()) widest = std::max(widest, std::fabs(p.x));
    // The sign of x is dropped, so the stand may be on either flank, but it must clear the
    // outermost soldier by more than 4 units.
    EXPECT_GT(std::fabs(basePos(mine).x), widest + 4.f);

    // The camera is found by name although it starts inactive.
    GameObject* fightCamera = SceneObjectHelper::getSceneObjectByName("FightCamera");
    ASSERT_TRUE(fightCamera);
    EXPECT_FALSE(fightCamera->activeSelf());
    ASSERT_TRUE(FightModeController::current);
    EXPECT_EQ(FightModeController::current->fightCamera.get(), fightCamera->getComponent<Camera>());
    ASSERT_TRUE(FightModeController::current->winVFX);
    EXPECT_EQ(FightModeController::current->winVFX->gameObject()->name(), "WinVFX");
    ASSERT_TRUE(VFXManager::current);
    EXPECT_TRUE(VFXManager::current->vfxsData.contains("PlayerKillVFX"));
    EXPECT_TRUE(VFXManager::current->vfxsData.contains("AIKillVFX"));
    // The two soldier layers have to collide, or the armies would pass through each other without
    // contact.
    EXPECT_TRUE(Layers::collides(Layers::nameToLayer("PlayerChar"), Layers::nameToLayer("AIChar")));

    // The full armies show at once, the smallest soldiers about 3.5 units tall so that a crowd
    // reads across the field.
    rt.frames(1);
    const Character* single = mine->allFormations[0]->characters()[0].get();
    EXPECT_NEAR(single->getComponent<CapsuleCollider>()->geometry(single->transform()->localScale()).height,
                1.1f * ArmyContent::kCharactersScale, 1e-3f);
    // These counts need the frame above; until then the armies have not shown their numbers.
    EXPECT_EQ(shown(mine), (std::vector<int32_t>{50, 50, 50, 50}));
    EXPECT_EQ(shown(theirs), (std::vector<int32_t>{50, 50, 50, 50}));
    EXPECT_EQ(rt.log().count(LogLevel::Error), 0);
}

TEST_F(ArmyContentTest, ABuiltSceneWakesTheArmiesAndFightObjectsOnActivation) {
    makeDuel(45, 1640);
    table->gameObject()->setName("Table");
    // Loading the game scene replaces the current one. The table and both players have to survive
    // it, because the armies built during the load read their numbers from them.
    SceneManager::dontDestroyOnLoad(table->gameObject());
    SceneManager::dontDestroyOnLoad(player->gameObject());
    SceneManager::dontDestroyOnLoad(ai->gameObject());
    const AssetLibrary* library = &lib;
    // Registering runs nothing yet: the step builds the objects when the scene is loaded. It
    // captures a pointer to the library by value, so the library has to stay alive until then.
    SceneManager::registerScene(1, "game", "scenes/game", [library](SceneBuild& b) {
        b.step([library] { ArmyContent::buildSceneObjects(*library); });
    });
    SceneManager::loadScene(1);
    rt.frames(2);
    Scene game = SceneManager::getSceneByBuildIndex(1);
    ASSERT_TRUE(game.isLoaded());
    // The assertion on the size comes first because the next lines index the list. The player's
    // army was registered first, so it is entry 0.
    ASSERT_EQ(ArmyController::AllArmyControllers.size(), 2u);
    ArmyController* mine = ArmyController::AllArmyControllers[0].get();
    ArmyController* theirs = ArmyController::AllArmyControllers[1].get();
    EXPECT_TRUE(mine->isPlayer);
    // 45 is one 40 and five singles; 1640 is one 1600 and one 40.
    EXPECT_EQ(shown(mine), (std::vector<int32_t>{5, 1, 0, 0}));
    EXPECT_EQ(shown(theirs), (std::vector<int32_t>{0, 1, 1, 0}));
    // The soldiers belong to the game scene and go with it.
    EXPECT_EQ(soldier(mine, 0, 0)->gameObject()->scene(), game);
    ASSERT_TRUE(FightModeController::current);
    EXPECT_TRUE(FightModeController::current->fightCamera);
    EXPECT_FALSE(FightModeController::current->fightCamera->gameObject()->activeSelf());
    EXPECT_TRUE(VFXManager::current->vfxsData.contains("AIKillVFX"));
    // The registered step still points to this fixture's library, so the registration is dropped
    // before the test ends.
    SceneManager::clearRegisteredScenes();
}

}  // namespace
}  // namespace armytest
