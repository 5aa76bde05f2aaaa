// Shared set-up of the physics tests: a fresh runtime, the game's kind of layers, and
// helpers that build collider objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestRuntime.h"

namespace physicstest {

// Notes every contact begin with the other object's name.
class ContactLog : public engine::Cloneable<ContactLog> {
public:
    // One entry per contact begun, in order of arrival; a contact that merely continues adds
    // nothing.
    std::vector<std::string> others;
    // Holds the newest contact only, so tests read it before the next one can begin.
    engine::Collision last;

protected:
    // Contacts without a game object are entered as "?" so that they still count.
    void onCollisionEnter(const engine::Collision& c) override {
        others.push_back(c.gameObject ? c.gameObject->name() : std::string("?"));
        last = c;
    }
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    // Fixed step in seconds. A kinematic body moved by 0.1 per step therefore has a velocity of 5.
    static constexpr float kStep = 0.02f;

    int cards = 0, player = 0, ai = 0;

    // A derived fixture that overrides this has to call it first, because the layer fields are 0
    // until it has run.
    void SetUp() override {
        engine::Layers::define(8, "CardsLayer");
        engine::Layers::define(9, "PlayerChar");
        engine::Layers::define(10, "AIChar");
        cards = 8;
        player = 9;
        ai = 10;
    }

    engine::PhysicsWorld& world() { return engine::PhysicsWorld::get(); }
    // Steps the world directly instead of running frames, so the number of physics steps is exact.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world().fixedStep(kStep);
    }

    // The size is the full edge length: size 1 at the origin spans -0.5 to 0.5. Without a
    // Rigidbody the box is static, so callers add one if it is to move.
    engine::GameObject* box(const std::string& name, engine::Vec3 pos, engine::Vec3 size = engine::Vec3(1.f),
                            int layer = 0, bool trigger = false) {
        engine::GameObject* go = engine::GameObject::create(name);
        go->setLayer(layer);
        go->transform()->setPosition(pos);
        auto* c = go->addComponent<engine::BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return go;
    }

    engine::GameObject* sphere(const std::string& name, engine::Vec3 pos, float radius = 0.5f,
                               int layer = 0) {
        engine::GameObject* go = engine::GameObject::create(name);
        go->setLayer(layer);
        go->transform()->setPosition(pos);
        go->addComponent<engine::SphereCollider>()->setRadius(radius);
        return go;
    }

    // A soldier: an upright capsule on a body frozen to the ground plane.
    engine::GameObject* soldier(const std::string& name, engine::Vec3 pos, int layer, bool kinematic) {
        engine::GameObject* go = engine::GameObject::create(name);
        go->setLayer(layer);
        go->transform()->setPosition(pos);
        auto* c = go->addComponent<engine::CapsuleCollider>();
        c->setRadius(0.4f);
        // The height includes the round caps: the capsule reaches 0.5 above and below its centre.
        c->setHeight(1.f);
        auto* rb = go->addComponent<engine::Rigidbody>();
        rb->setIsKinematic(kinematic);
        // Leaves movement along x and z free.
        rb->setConstraints(engine::RigidbodyConstraints::FreezePositionY |
                           engine::RigidbodyConstraints::FreezeRotation);
        return go;
    }

    // A dynamic body that nothing but contacts can move: contacts still begin on it.
    engine::Rigidbody* pin(engine::GameObject* go) {
        // Stays dynamic on purpose, since a kinematic body reports no contacts with static or
        // other kinematic ones. With all axes frozen, the overlaps a test sets up stay as they
        // are.
        auto* rb = go->addComponent<engine::Rigidbody>();
        rb->setUseGravity(false);
        rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
        return rb;
    }

    // Returns the same log on every call for one object. The first call adds it, so contacts begun
    // earlier are not in it.
    static ContactLog* log(engine::GameObject* go) {
        auto* l = go->getComponent<ContactLog>();
        return l ? l : go->addComponent<ContactLog>();
    }
};

}  // namespace physicstest
