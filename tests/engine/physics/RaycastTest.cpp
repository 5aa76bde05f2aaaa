/*
 * Checks ray queries against the whole physics world and against single colliders: what is hit, in
 * which order, and at what distance, point and normal. The fixture lines up four boxes ten units
 * apart that differ in layer and trigger flag, so the effect of a mask or trigger setting can be
 * read as a list of names. Other tests put their own objects beside that line. Many of them change
 * a transform or switch an object off and query straight away, so the queries have to bring the
 * shapes up to date without a physics step.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Along +z from the origin: a Default box at 10, a card trigger at 20, a solid card at 30,
    // and a box on "Ignore Raycast" at 40.
    void SetUp() override {
        // Has to come first: it defines the layers and sets cards, which the boxes below use.
        PhysicsTest::SetUp();
        box("Default", {0, 0, 10});
        box("CardTrigger", {0, 0, 20}, Vec3(1.f), cards, true);
        box("Card", {0, 0, 30}, Vec3(1.f), cards);
        box("Ignored", {0, 0, 40}, Vec3(1.f), Layers::kIgnoreRaycast);
    }
    // The direction has unit length, so distances are world units. The boxes' near faces lie at
    // 9.5, 19.5, 29.5 and 39.5.
    static Ray forward() { return Ray{{0, 0, 0}, {0, 0, 1}}; }
    // Keeps the order of the hits, so comparing names also checks that they run from near to far.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.gameObject()->name());
        return out;
    }
};

TEST_F(RaycastTest, NearestAndAllHitsFollowLayerMaskAndTriggerChoice) {
    using Q = QueryTriggerInteraction;
    // The list runs from near to far. Its first name is also the expected single hit, and an empty
    // list means a miss.
    struct Case {
        uint32_t mask;
        Q triggers;
        float maxDistance;
        std::vector<std::string> all;
    };
    const uint32_t cardMask = Layers::mask({"CardsLayer"});
    // The limits follow from the near faces: 25 reaches the trigger at 19.5 but not the card at
    // 29.5, and 19 ends just short of the trigger.
    const Case cases[] = {
        {Layers::kDefaultRaycastLayers, Q::Collide, Physics::kInfinity, {"Default", "CardTrigger", "Card"}},
        {Layers::kAllLayers, Q::Collide, Physics::kInfinity, {"Default", "CardTrigger", "Card", "Ignored"}},
        {Layers::kAllLayers, Q::Ignore, Physics::kInfinity, {"Default", "Card", "Ignored"}},
        {cardMask, Q::Collide, 10000.f, {"CardTrigger", "Card"}},
        {cardMask, Q::Ignore, 10000.f, {"Card"}},
        {cardMask, Q::Collide, 25.f, {"CardTrigger"}},
        {cardMask, Q::Collide, 19.f, {}},
        {1u << Layers::kIgnoreRaycast, Q::Collide, 10000000.f, {"Ignored"}},
        {0u, Q::Collide, Physics::kInfinity, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " max " << c.maxDistance);
        std::vector<RaycastHit> all = Physics::raycastAll(forward(), c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(names(all), c.all);
        RaycastHit nearest;
        bool isHit = Physics::raycast(forward(), nearest, c.maxDistance, c.mask, c.triggers);
        // Stops the test on a mismatch, because front() below needs a list that is not empty.
        ASSERT_EQ(isHit, !c.all.empty());
        if (isHit) {
            EXPECT_EQ(nearest.gameObject()->name(), c.all.front());
        }
        // The overload without a hit result has to give the same answer.
        EXPECT_EQ(Physics::raycast(forward(), c.maxDistance, c.mask, c.triggers), isHit);
    }
}

TEST_F(RaycastTest, UseGlobalFollowsTheTriggerSetting) {
    uint32_t cardMask = Layers::mask({"CardsLayer"});
    RaycastHit hit;
    // No trigger argument is passed, so the global setting decides. Once that is off, the ray
    // passes the trigger and reaches the card behind it.
    ASSERT_TRUE(Physics::raycast(forward(), hit, Physics::kInfinity, cardMask));
    EXPECT_EQ(hit.gameObject()->name(), "CardTrigger");
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::raycast(forward(), hit, Physics::kInfinity, cardMask));
    EXPECT_EQ(hit.gameObject()->name(), "Card");
}

TEST_F(RaycastTest, HitsCarryPointNormalDistanceAndKeepPrecisionOnHugeRays) {
    // The limit must not affect the accuracy of a hit, so each length, up to infinity, has to give
    // the same four distances.
    for (float maxDistance : {100.f, 10000.f, 10000000.f, Physics::kInfinity}) {
        std::vector<RaycastHit> hits = Physics::raycastAll(forward(), maxDistance, Layers::kAllLayers);
        ASSERT_EQ(hits.size(), 4u);
        for (size_t i = 0; i < hits.size(); ++i) {
            // Centre minus half a box: 9.5 for the first hit and 39.5 for the last.
            float expected = 10.f * float(i + 1) - 0.5f;
            EXPECT_NEAR(hits[i].distance, expected, 1e-4f) << maxDistance;
            EXPECT_NEAR(glm::distance(hits[i].point, Vec3(0, 0, expected)), 0.f, 1e-4f);
            EXPECT_NEAR(glm::distance(hits[i].normal, Vec3(0, 0, -1)), 0.f, 1e-4f);
            EXPECT_EQ(hits[i].rigidbody(), nullptr);
        }
    }
    // An oblique ray onto a sphere, far from the origin.
    GameObject* ball = sphere("Ball", {1000, 0, 0}, 2.f);
    Ray down{{1001, 100, 0}, {0, -1, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(down, hit, 10000000.f));
    EXPECT_EQ(hit.gameObject(), ball);
    // The ray passes 1 unit beside the centre of a sphere of radius 2, so it meets the surface at
    // height sqrt(4 - 1). The normal is that offset divided by the radius: (0.5, y / 2, 0).
    float y = std::sqrt(3.f);
    EXPECT_NEAR(hit.distance, 100.f - y, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(0.5f, y / 2.f, 0)), 0.f, 1e-3f);
}

TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
    RaycastHit hit;
    // The origin is the centre of the Default box. That box is left out and the ray goes on to the
    // next one.
    ASSERT_TRUE(Physics::raycast(Ray{{0, 0, 10}, {0, 0, 1}}, hit, Physics::kInfinity, Layers::kAllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "CardTrigger");
}

TEST_F(RaycastTest, SingleColliderRaycastIgnoresEverythingElse) {
    auto* target = GameObject::find("Ignored")->getComponent<BoxCollider>();
    // As a trigger the collider still has to answer its own raycast.
    target->setIsTrigger(true);
    RaycastHit hit;
    for (float maxDistance : {8000000.f, 10000000.f}) {
        ASSERT_TRUE(target->raycast(forward(), hit, maxDistance));
        EXPECT_EQ(hit.collider.get(), target);
        // Three boxes stand in front of the target on this ray and do not count.
        EXPECT_NEAR(hit.distance, 39.5f, 1e-4f);
    }
    // The near face is at 39.5, just beyond this limit. The next ray runs beside the box.
    EXPECT_FALSE(target->raycast(forward(), hit, 39.f));
    EXPECT_FALSE(target->raycast(Ray{{5, 0, 0}, {0, 0, 1}}, hit, 1000.f));

    // A hex of a map opened far from the origin, under a scaled parent.
    GameObject* map = GameObject::create("Map");
    map->transform()->setPosition({1000, 0, 0});
    map->transform()->setLocalScale(Vec3(2.f));
    GameObject* hex = GameObject::create("Hex", map->transform());
    // Doubled by the parent and moved with it, this becomes (1006, 0, 8) in the world, straight
    // below the camera ray.
    hex->transform()->setLocalPosition({3, 0, 4});
    auto* hexCollider = hex->addComponent<BoxCollider>();
    hexCollider->setIsTrigger(true);
    box("Cover", {1006, 10, 8}, Vec3(5.f));
    Ray fromCamera{{1006, 50, 8}, {0, -1, 0}};
    ASSERT_TRUE(hexCollider->raycast(fromCamera, hit, 8000000.f));
    // The parent's scale makes the hex reach 1 unit up, so the distance from y = 50 is 49. The
    // cover in between is met only by the world query below.
    EXPECT_NEAR(hit.distance, 49.f, 1e-3f);
    ASSERT_TRUE(Physics::raycast(fromCamera, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Cover");
}

TEST_F(RaycastTest, QueriesSeeMovedTransformsWithoutAStep) {
    GameObject* card = GameObject::find("Card");
    card->transform()->setPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(forward(), hit));
    EXPECT_EQ(hit.gameObject(), card);
    // The card now stands in front of the Default box: 5 minus half a box.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // Through a parent and with a scale: a card 8 x 0.1 x 10 lying under a table.
    GameObject* table = GameObject::create("Table");
    table->transform()->setPosition({0, 0, 100});
    card->transform()->setParent(table->transform(), false);
    card->transform()->setLocalPosition({0, 0, 0});
    card->transform()->setLocalScale({8, 0.1f, 10});
    // Only the parent moves here, after the card was placed, so the card's shape has to follow a
    // change further up the hierarchy.
    table->transform()->setPosition({50, 0, 0});
    Ray down{{53, 20, 4}, {0, -1, 0}};
    ASSERT_TRUE(Physics::raycast(down, hit));
    EXPECT_EQ(hit.gameObject(), card);
    // Half the scaled thickness of 0.1 is taken off the height of 20.
    EXPECT_NEAR(hit.distance, 19.95f, 1e-4f);
    Bounds b = card->getComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(glm::distance(b.center, Vec3(50, 0, 0)), 0.f, 1e-4f);
    // Extents are half sizes, here of 8 x 0.1 x 10.
    EXPECT_NEAR(glm::distance(b.extents, Vec3(4, 0.05f, 5)), 0.f, 1e-4f);
}

TEST_F(RaycastTest, InactiveOrDisabledCollidersAreNotHit) {
    GameObject* front = GameObject::find("Default");
    auto* collider = front->getComponent<BoxCollider>();
    RaycastHit hit;
    front->setActive(false);
    // With Default inactive and triggers ignored, the first solid box left is Card.
    ASSERT_TRUE(Physics::raycast(forward(), hit, Physics::kInfinity, Layers::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "Card");
    EXPECT_FALSE(collider->raycast(forward(), hit, 100.f));
    // An inactive collider has no volume, so its bounds collapse to zero extents.
    EXPECT_EQ(collider->bounds().extents, Vec3(0.f));
    front->setActive(true);
    collider->setEnabled(false);
    // A limit of 15 reaches only as far as the Default box, so an empty list means that this box
    // is out.
    EXPECT_EQ(Physics::raycastAll(forward(), 15.f).size(), 0u);
    collider->setEnabled(true);
    ASSERT_TRUE(collider->raycast(forward(), hit, 100.f));
    Object::destroyImmediate(front);
    EXPECT_EQ(Physics::raycastAll(forward(), 15.f).size(), 0u);
    // Of the fixture's four boxes three are left.
    EXPECT_EQ(world().objectCount(), 3);
}

TEST_F(RaycastTest, CompoundBodyReportsTheColliderThatWasHit) {
    GameObject* go = GameObject::create("Pair");
    go->transform()->setPosition({20, 0, 0});
    auto* left = go->addComponent<SphereCollider>();
    left->setCenter({-2, 0, 0});
    auto* right = go->addComponent<BoxCollider>();
    right->setCenter({2, 0, 0});
    auto* rb = go->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    RaycastHit hit;
    // The spheres' and boxes' offsets add to the object's x of 20, so the left part is at 18 and
    // the right one at 22.
    ASSERT_TRUE(Physics::raycast(Ray{{18, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider.get(), left);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    ASSERT_TRUE(Physics::raycast(Ray{{22, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider.get(), right);
    ASSERT_TRUE(right->raycast(Ray{{22, 10, 0}, {0, -1, 0}}, hit, 100.f));
    // A collider answers for itself alone, even though both belong to one body.
    EXPECT_FALSE(left->raycast(Ray{{22, 10, 0}, {0, -1, 0}}, hit, 100.f));

    // A trigger on the body's object answers queries on its own but belongs to the body.
    auto* zone = go->addComponent<SphereCollider>();
    zone->setRadius(3.f);
    zone->setIsTrigger(true);
    // At x = 20 the ray falls between the two solid parts, so the zone is all it can meet.
    ASSERT_TRUE(Physics::raycast(Ray{{20, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider.get(), zone);
    EXPECT_EQ(hit.rigidbody(), rb);
    // The zone covers x = 22 as well and is higher there than the right part, so triggers are
    // ignored to get past it.
    ASSERT_TRUE(Physics::raycast(Ray{{22, 10, 0}, {0, -1, 0}}, hit, Physics::kInfinity, Layers::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), right);
    // Scaled, the compound is rebuilt around its parts' new places.
    go->transform()->setLocalScale(Vec3(2.f));
    ASSERT_TRUE(Physics::raycast(Ray{{24, 10, 0}, {0, -1, 0}}, hit, Physics::kInfinity, Layers::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), right);
    // The right part's offset has doubled to 4, which puts it at x = 24, and its half height has
    // doubled to 1.
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f);
}

TEST_F(RaycastTest, KinematicBodyShapeFollowsItsScale) {
    GameObject* s = soldier("Soldier", {0, 0.5f, 50}, player, true);
    Ray down{{0, 10, 50}, {0, -1, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(down, hit));
    // The capsule reaches 0.5 above its centre at 0.5, so its top is at 1 and the ray from 10
    // travels 9.
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f);
    // The idle breathing squashes soldiers along y.
    s->transform()->setLocalScale({1, 1.5f, 1});
    ASSERT_TRUE(Physics::raycast(down, hit));
    // Scaled by 1.5 the half height is 0.75, which raises the top to 1.25.
    EXPECT_NEAR(hit.distance, 8.75f, 1e-4f);
    Bounds b = s->getComponent<CapsuleCollider>()->bounds();
    EXPECT_NEAR(b.extents.y, 0.75f, 1e-5f);
    // The radius follows the scale across the capsule and not along it, so it keeps its 0.4.
    EXPECT_NEAR(b.extents.x, 0.4f, 1e-5f);
}

TEST_F(RaycastTest, BreathingKinematicBodySleepsAndItsShapeIsUpToDateForQueries) {
    GameObject* s = soldier("Soldier", {0, 0.5f, 50}, player, true);
    auto* rb = s->getComponent<Rigidbody>();
    Ray down{{0, 10, 50}, {0, -1, 0}};
    RaycastHit hit;
    // A few steps without motion let the body fall asleep, the state in which the resizing is to
    // be tested.
    for (int i = 0; i < 3; ++i) world().fixedStep(kStep);
    ASSERT_TRUE(rb->isSleeping());
    for (float y : {1.1f, 0.9f, 1.05f, 1.5f}) {
        s->transform()->setLocalScale({1, y, 1});
        world().fixedStep(kStep);
        // Only the scale changed: no motion, so no wake.
        EXPECT_TRUE(rb->isSleeping());
        EXPECT_EQ(rb->velocity(), Vec3(0.f));
    }
    ASSERT_TRUE(Physics::raycast(down, hit));
    // The last scale of the loop was 1.5, so the top is at 1.25.
    EXPECT_NEAR(hit.distance, 8.75f, 1e-4f);
    ASSERT_TRUE(s->getComponent<CapsuleCollider>()->raycast(down, hit, 100.f));
    EXPECT_NEAR(hit.distance, 8.75f, 1e-4f);
    s->transform()->setLocalScale({1, 1.f, 1});
    // No step has run since the scale was set back, so the collider has to refresh its shape for
    // this query.
    ASSERT_TRUE(s->getComponent<CapsuleCollider>()->raycast(down, hit, 100.f));
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f);
}

TEST_F(RaycastTest, ResizingOneBodyLeavesOthersOfTheSameShapeAlone) {
    soldier("Still", {0, 0.5f, 50}, player, true);
    GameObject* breathing = soldier("Breathing", {5, 0.5f, 50}, player, true);
    Ray onStill{{0, 10, 50}, {0, -1, 0}};
    Ray onBreathing{{5, 10, 50}, {0, -1, 0}};
    RaycastHit hit;
    // Shapes left behind are reused for the next new size, never while another body has them.
    for (float y : {1.5f, 1.2f, 1.5f, 0.8f, 1.f, 2.f}) {
        breathing->transform()->setLocalScale({1, y, 1});
        ASSERT_TRUE(Physics::raycast(onBreathing, hit));
        // The top is at 0.5 + 0.5 * y, which for y = 1.5 gives a distance of 8.75.
        EXPECT_NEAR(hit.distance, 9.5f - 0.5f * y, 1e-4f);
        // Checked after each resize, because a shape changed while both bodies still use it would
        // move this distance too. The sizes include a repeated 1.5 and a return to 1, the size of
        // the still soldier.
        ASSERT_TRUE(Physics::raycast(onStill, hit));
        EXPECT_NEAR(hit.distance, 9.f, 1e-4f);
    }
    // A left-behind capsule taken by a box.
    GameObject* crate = box("Crate", {10, 0, 50}, Vec3(1.f), player);
    // The capsule takes its new size first, so its former shape is free when the crate needs one.
    breathing->transform()->setLocalScale({1, 3.f, 1});
    crate->transform()->setLocalScale({1, 4.f, 1});
    ASSERT_TRUE(Physics::raycast(Ray{{10, 10, 50}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.distance, 8.f, 1e-4f);
    // Close to the crate's edge at 10.5. A flat top gives the same distance as in the middle,
    // while a rounded one would be lower here.
    ASSERT_TRUE(Physics::raycast(Ray{{10.4f, 10, 50}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.distance, 8.f, 1e-4f);
    ASSERT_TRUE(Physics::raycast(onBreathing, hit));
    // The half height is 1.5 above a centre at 0.5, so the top is at 2, the same as the crate's.
    EXPECT_NEAR(hit.distance, 8.f, 1e-4f);
}

}  // namespace
}  // namespace physicstest
