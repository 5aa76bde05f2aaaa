/*
 * Checks when the physics world reports the start of a contact, to which objects and with what
 * data. The tests build small scenes with the fixture's helpers, move bodies by setting transforms
 * or velocities, and advance the world in steps of 0.02 s. Each ContactLog appends one name per
 * contact begun, so the length of its list tells new contacts from continuing ones. Which pairs
 * report depends on the body kinds: at least one side has to be dynamic, which is why many tests
 * pin an object instead of making it kinematic.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, BeginFiresOnceOnBothSidesAndAgainOnlyAfterSeparating) {
    GameObject* still = sphere("Still", {0, 0, 0});
    pin(still);
    GameObject* mover = sphere("Mover", {5, 0, 0});
    mover->addComponent<Rigidbody>()->setIsKinematic(true);
    ContactLog* a = log(still);
    ContactLog* b = log(mover);

    steps(3);
    EXPECT_TRUE(a->others.empty());
    // Two radii of 0.5 at a distance of 0.9 overlap by 0.1. The contact then lasts through five
    // steps but is logged once.
    mover->transform()->setPosition({0.9f, 0, 0});
    steps(5);
    EXPECT_EQ(a->others, std::vector<std::string>{"Mover"});
    EXPECT_EQ(b->others, std::vector<std::string>{"Still"});
    ASSERT_FALSE(a->last.contacts.empty());
    // The normal points from the other object towards the receiver.
    EXPECT_NEAR(a->last.contacts[0].normal.x, -1.f, 1e-3f);
    EXPECT_NEAR(b->last.contacts[0].normal.x, 1.f, 1e-3f);
    // Negative separation means that the shapes overlap.
    EXPECT_LT(a->last.contacts[0].separation, 0.f);
    EXPECT_EQ(a->last.collider.get(), mover->getComponent<SphereCollider>());
    // Seen from the receiver, thisCollider is its own part and collider is the other object's.
    EXPECT_EQ(b->last.contacts[0].thisCollider.get(), mover->getComponent<SphereCollider>());

    // At 3 the spheres are clear of each other, which ends the contact, so the return to 0.95
    // counts as a second begin.
    mover->transform()->setPosition({3, 0, 0});
    steps(3);
    mover->transform()->setPosition({0.95f, 0, 0});
    steps(3);
    EXPECT_EQ(a->others.size(), 2u);
    EXPECT_EQ(b->others.size(), 2u);
}

TEST_F(ContactTest, KinematicBodyHittingADynamicOnePushesItAndReportsOnce) {
    GameObject* target = sphere("Target", {0, 0, 0});
    target->addComponent<Rigidbody>()->setUseGravity(false);
    GameObject* ram = box("Ram", {-3, 0, 0});
    ram->addComponent<Rigidbody>()->setIsKinematic(true);
    ContactLog* hit = log(target);
    // The ram moves from -3 to 0.9. Half a box and a radius make 1, so it first touches the target
    // at about x = -1 and pushes it from then on, to about 1.9.
    for (int i = 0; i < 40; ++i) {
        ram->transform()->setPosition({-3.f + 0.1f * float(i), 0, 0});
        steps(1);
    }
    EXPECT_EQ(hit->others, std::vector<std::string>{"Ram"});
    EXPECT_GT(target->transform()->position().x, 1.f);
    // The kinematic body's velocity comes from how it moved: 0.1 per 0.02 s.
    EXPECT_NEAR(hit->last.relativeVelocity.x, 5.f, 0.5f);
    EXPECT_EQ(hit->last.rigidbody.get(), ram->getComponent<Rigidbody>());
}

TEST_F(ContactTest, StaticAndKinematicBodiesDoNotReportContactsWithEachOther) {
    // The wall has no Rigidbody and is therefore static. All three boxes overlap from the start,
    // Other and Mover by 0.2, so only the kinds of body decide what is reported.
    GameObject* wall = box("Wall", {0, 0, 0});
    GameObject* mover = box("Mover", {0.5f, 0, 0});
    mover->addComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* other = box("Other", {-0.3f, 0, 0});
    other->addComponent<Rigidbody>()->setIsKinematic(true);
    ContactLog* wallLog = log(wall);
    ContactLog* moverLog = log(mover);
    ContactLog* otherLog = log(other);
    steps(3);
    EXPECT_TRUE(wallLog->others.empty());
    EXPECT_TRUE(moverLog->others.empty());
    // Once Other is dynamic, the overlaps it already has with Wall and Mover begin as contacts in
    // the next step, without any movement.
    other->getComponent<Rigidbody>()->setIsKinematic(false);
    other->getComponent<Rigidbody>()->setUseGravity(false);
    steps(1);
    EXPECT_EQ(otherLog->others.size(), 2u);
    EXPECT_EQ(wallLog->others, std::vector<std::string>{"Other"});
}

TEST_F(ContactTest, DynamicBodyFallsOntoStaticGroundAndRestsThere) {
    GameObject* ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = sphere("Ball", {0, 3, 0});
    ball->addComponent<Rigidbody>();
    // Attaches the logs before the fall; the later calls to log return these same components.
    log(ground);
    log(ball);
    rt.seconds(3.f);
    // The ground's top is at y = 0, so the ball's centre rests one radius above it. It has fallen
    // 2.5 units, from 3 to 0.5. The relative velocity is the other body's minus the receiver's, so
    // to the falling ball the ground comes upwards.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(log(ground)->others, std::vector<std::string>{"Ball"});
    EXPECT_EQ(log(ball)->others, std::vector<std::string>{"Ground"});
    // It hit the ground at about sqrt(2 g h) = 7 units per second.
    EXPECT_NEAR(log(ball)->last.relativeVelocity.y, 7.f, 0.5f);
}

TEST_F(ContactTest, IdleKinematicBodyStillHitsASleepingDynamicOne) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* ball = sphere("Ball", {0, 0.5f, 0});
    auto* rb = ball->addComponent<Rigidbody>();
    GameObject* ram = box("Ram", {-5, 0.5f, 0});
    ram->addComponent<Rigidbody>()->setIsKinematic(true);
    ContactLog* l = log(ball);
    // Long enough for the ball to fall asleep on the ground, which the assertion makes sure of
    // before the ram sets off.
    rt.seconds(4.f);
    ASSERT_TRUE(rb->isSleeping());
    for (int i = 0; i < 60; ++i) {
        ram->transform()->setPosition({-5.f + 0.1f * float(i), 0.5f, 0});
        steps(1);
    }
    // The ball's sleep and waking do not end its contact with the ground, so Ground is listed
    // once.
    EXPECT_EQ(l->others, (std::vector<std::string>{"Ground", "Ram"}));
    EXPECT_FALSE(rb->isSleeping());
    EXPECT_GT(ball->transform()->position().x, 1.f);
}

TEST_F(ContactTest, SleepingKinematicBodiesWakeWhenMovedAndStillMeetDynamicOnes) {
    GameObject* post = box("Post", {0, 0, 0});
    auto* postBody = post->addComponent<Rigidbody>();
    postBody->setIsKinematic(true);
    ContactLog* postLog = log(post);
    steps(3);
    // At rest it sleeps, with no velocity.
    EXPECT_TRUE(postBody->isSleeping());
    EXPECT_EQ(postBody->velocity(), Vec3(0.f));

    // Moved, it wakes for the steps it moves in and reports how it moved.
    post->transform()->setPosition({0.1f, 0, 0});
    steps(1);
    EXPECT_FALSE(postBody->isSleeping());
    // Moved 0.1 in one step of 0.02 s, which makes 5 units per second.
    EXPECT_NEAR(postBody->velocity().x, 5.f, 1e-3f);
    // Set to where it already is: no motion, so it sleeps again at rest.
    post->transform()->setPosition({0.1f, 0, 0});
    steps(1);
    EXPECT_TRUE(postBody->isSleeping());
    EXPECT_EQ(postBody->velocity(), Vec3(0.f));
    EXPECT_TRUE(postLog->others.empty());

    // A dynamic ball rolls into the sleeping post: the contact begins on both.
    GameObject* ball = sphere("Ball", {-3, 0, 0});
    auto* ballBody = ball->addComponent<Rigidbody>();
    ballBody->setUseGravity(false);
    // Covers 0.2 per step. It touches the post when its centre is at about -0.9, after some 11 of
    // the 20 steps.
    ballBody->setVelocity({10, 0, 0});
    ContactLog* ballLog = log(ball);
    steps(20);
    EXPECT_EQ(postLog->others, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog->others, std::vector<std::string>{"Post"});
    // Exact equality, because a contact must not shift a kinematic body at all.
    EXPECT_EQ(post->transform()->position(), Vec3(0.1f, 0, 0));
    // The ball has not passed through the post, and the hit has not woken the post either.
    EXPECT_LT(ball->transform()->position().x, -0.8f);
    EXPECT_TRUE(postBody->isSleeping());
}

TEST_F(ContactTest, KinematicBodyGrownByItsScaleReachesADynamicOne) {
    GameObject* swell = sphere("Swell", {0, 0, 0}, 0.5f);
    auto* body = swell->addComponent<Rigidbody>();
    body->setIsKinematic(true);
    GameObject* pinned = sphere("Pinned", {1.5f, 0, 0}, 0.5f);
    pin(pinned);
    ContactLog* l = log(pinned);
    steps(3);
    // The centres are 1.5 apart and the radii add up to 1, which leaves a gap of 0.5.
    EXPECT_TRUE(l->others.empty());
    // A scale change alone is no motion: the body stays at rest, but its shape grows in time
    // for the contact.
    swell->transform()->setLocalScale(Vec3(2.5f));
    // The radius is now 0.5 * 2.5 = 1.25, and with the other 0.5 that exceeds the distance of 1.5.
    steps(1);
    EXPECT_EQ(l->others, std::vector<std::string>{"Swell"});
    EXPECT_EQ(body->velocity(), Vec3(0.f));
}

TEST_F(ContactTest, LayerChangeSwitchesCollisionsOn) {
    // Switched off before the spheres exist, so their overlap of 0.1 goes unreported in the first
    // steps.
    Layers::setCollision(player, ai, false);
    GameObject* a = sphere("A", {0, 0, 0}, 0.5f, player);
    GameObject* b = sphere("B", {0.9f, 0, 0}, 0.5f, ai);
    pin(a);
    pin(b);
    ContactLog* al = log(a);
    ContactLog* bl = log(b);
    steps(3);
    EXPECT_TRUE(al->others.empty());
    // Both are now on the player layer, which collides with itself, so the contact begins although
    // neither sphere has moved.
    b->setLayer(player);
    steps(1);
    EXPECT_EQ(al->others, std::vector<std::string>{"B"});
    EXPECT_EQ(bl->others, std::vector<std::string>{"A"});
    // Off through the matrix ends the contact; on again begins a new one.
    Layers::setCollision(player, player, false);
    steps(2);
    EXPECT_EQ(al->others.size(), 1u);
    Layers::setCollision(player, player, true);
    steps(1);
    EXPECT_EQ(al->others.size(), 2u);
    EXPECT_EQ(bl->others.size(), 2u);
}

TEST_F(ContactTest, DeactivatedObjectNeitherCollidesNorReports) {
    GameObject* wall = box("Wall", {0, 0, 0}, {1, 4, 4});
    GameObject* ball = sphere("Ball", {-0.8f, 0, 0});
    pin(ball);
    ContactLog* wallLog = log(wall);
    wall->setActive(false);
    // Deactivation takes the wall out of the world at once, without waiting for a step; the ball
    // alone is left.
    EXPECT_EQ(world().objectCount(), 1);
    steps(3);
    EXPECT_TRUE(log(ball)->others.empty());
    EXPECT_TRUE(wallLog->others.empty());
    wall->setActive(true);
    steps(1);
    EXPECT_EQ(log(ball)->others, std::vector<std::string>{"Wall"});
    // Off and on again while touching: a new contact.
    wall->setActive(false);
    // No step runs between off and on, yet the old contact must not be taken up again as if
    // nothing had happened.
    wall->setActive(true);
    steps(1);
    EXPECT_EQ(log(ball)->others.size(), 2u);
    Object::destroyImmediate(wall);
    steps(2);
    EXPECT_EQ(world().objectCount(), 1);
    EXPECT_EQ(log(ball)->others.size(), 2u);
}

// Dies at its first contact, as a soldier does, by deactivating its object.
class Fragile : public Cloneable<Fragile> {
public:
    int contacts = 0;

protected:
    void onCollisionEnter(const Collision&) override {
        ++contacts;
        // Runs in the middle of contact reporting, so reports still due for this object have to be
        // dropped.
        gameObject()->setActive(false);
    }
};

TEST_F(ContactTest, ContactsOfAnObjectSwitchedOffByAnEarlierCallbackEndSilently) {
    GameObject* runner = sphere("Runner", {0, 0, 0});
    pin(runner);
    auto* fragile = runner->addComponent<Fragile>();
    // Left and Right both overlap the runner by 0.1 but are 1.8 apart, so the runner gets two
    // contacts in one step and they get none with each other.
    ContactLog* left = log(sphere("Left", {-0.9f, 0, 0}));
    ContactLog* right = log(sphere("Right", {0.9f, 0, 0}));
    // The second step would reveal a report that was merely put off.
    steps(2);
    EXPECT_EQ(fragile->contacts, 1);
    EXPECT_FALSE(runner->activeInHierarchy());
    // The first contact's other side and the second contact never see the dead runner.
    EXPECT_TRUE(left->others.empty());
    EXPECT_TRUE(right->others.empty());
}

TEST_F(ContactTest, BehavioursSwitchedOffStillHearOfContacts) {
    GameObject* a = sphere("A", {0, 0, 0});
    pin(a);
    ContactLog* l = log(a);
    // Disabling the behaviour does not stop its collision callbacks; only its object's state
    // counts here.
    l->setEnabled(false);
    sphere("B", {0.9f, 0, 0});
    steps(1);
    EXPECT_EQ(l->others, std::vector<std::string>{"B"});
}

TEST_F(ContactTest, CompoundBodyReportsThePartThatTouched) {
    GameObject* body = GameObject::create("Body");
    auto* left = body->addComponent<SphereCollider>();
    left->setCenter({-2, 0, 0});
    auto* right = body->addComponent<SphereCollider>();
    right->setCenter({2, 0, 0});
    pin(body);
    ContactLog* l = log(body);
    ContactLog* post = log(box("Post", {2.9f, 0, 0}));
    // The post at 2.9 is within reach of the right sphere alone, so both sides have to name that
    // collider and not merely the body.
    steps(1);
    ASSERT_EQ(l->others, std::vector<std::string>{"Post"});
    EXPECT_EQ(l->last.contacts[0].thisCollider.get(), right);
    EXPECT_EQ(post->last.collider.get(), right);
}

}  // namespace
}  // namespace physicstest
