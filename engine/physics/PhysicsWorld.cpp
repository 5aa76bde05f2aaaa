#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/physics/BulletSettings.h"
#include "engine/physics/CollisionDispatch.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::fromBullet;
using detail::PhysicsBody;
using detail::toBullet;

namespace {

PhysicsBody* bodyOf(const btCollisionObject* o) {
    return static_cast<PhysicsBody*>(o->getUserPointer());
}

// Broadphase pairs pass Bullet's two-way test of the proxies' group and mask, set from the
// layer matrix for every object (triggers and empty bodies get none). Static and kinematic
// bodies neither push each other nor report contacts: their pairs are never processed.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    // That rule, then Bullet's own test (one of the two awake, both willing).
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Rays test the layer mask only (not the collision matrix: a ray belongs to no layer).
struct RayQuery : btCollisionWorld::RayResultCallback {
    struct Found {
        const PhysicsBody* body;
        int part;
        float fraction;
        btVector3 normal;
    };
    uint32_t layerMask;
    bool isHittingTriggers;
    bool isCollectingAll;
    std::vector<Found> found;

    RayQuery(uint32_t mask, bool triggers, bool all)
        : layerMask(mask), isHittingTriggers(triggers), isCollectingAll(all) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* b = bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return !b->parts().empty() && (b->layerBit() & layerMask) && (isHittingTriggers || !b->isTrigger());
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsBody* b = bodyOf(r.m_collisionObject);
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        if (!isCollectingAll) {
            found.clear();
            m_closestHitFraction = r.m_hitFraction;
        }
        found.push_back({b, b->partIndex(child), float(r.m_hitFraction), n});
        return m_closestHitFraction;
    }
};

uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? uint64_t(a) << 32 | b : uint64_t(b) << 32 | a;
}

// The contact pairs of one step: an open-addressing table keyed by pairKey() (never 0), with
// the index of the pair's begin event (-1: no event, it touched before).
class PairTable {
public:
    void clear(size_t expected) {
        size_t capacity = 64;
        while (capacity < expected * 2) capacity <<= 1;
        // Grown for a crowd, it shrinks back once the crowd is gone.
        if (slots.size() < capacity || slots.size() > capacity * 8) {
            slots.assign(capacity, Slot{});
        } else {
            std::fill(slots.begin(), slots.end(), Slot{});
        }
        count = 0;
    }

    int32_t& insert(uint64_t key, bool& isNew) {
        if ((count + 1) * 2 > slots.size()) grow();
        Slot& s = find(key);
        isNew = s.key == 0;
        if (isNew) {
            s.key = key;
            s.value = -1;
            ++count;
        }
        return s.value;
    }

    bool contains(uint64_t key) const { return !slots.empty() && findConst(key).key == key; }
    bool isEmpty() const { return count == 0; }

private:
    struct Slot {
        uint64_t key = 0;
        int32_t value = -1;
    };

    size_t home(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return size_t(key) & (slots.size() - 1);
    }
    const Slot& findConst(uint64_t key) const {
        size_t i = home(key);
        while (slots[i].key != 0 && slots[i].key != key) i = (i + 1) & (slots.size() - 1);
        return slots[i];
    }
    Slot& find(uint64_t key) { return const_cast<Slot&>(findConst(key)); }

    void grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        for (const Slot& s : old)
            if (s.key) find(s.key) = s;
    }

    std::vector<Slot> slots;
    size_t count = 0;
};

// One contact point of a begun pair, chained to the pair's next one: a pair's points may come
// from several manifolds (compound children), interleaved with other pairs.
struct PendingPoint {
    Vec3 point{0.f};
    // Points from `second` towards `first`.
    Vec3 normal{0.f};
    float separation = 0.f;
    int32_t next = -1;
};

struct PendingContact {
    Ref<Collider> first, second;
    Vec3 firstVelocity{0.f}, secondVelocity{0.f};
    // The pair's chain in the step's point list.
    int32_t firstPoint = -1, lastPoint = -1;
    uint32_t pointCount = 0;
};

// The begun contacts of one step. Kept by the world between steps so that their storage is
// reused; a step nested in a callback finds it taken and builds its own.
struct BegunContacts {
    std::vector<PendingContact> contacts;
    std::vector<PendingPoint> points;

    void clear() {
        contacts.clear();
        points.clear();
    }
    // Room for as many begun pairs as there are bodies, so that a crowd's first clash does not
    // grow the lists mid-fight.
    void reserveFor(size_t bodies) {
        if (contacts.capacity() < bodies) contacts.reserve(bodies);
        if (points.capacity() < bodies * 2) points.reserve(bodies * 2);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    detail::StaticPairFilter pairFilter;
    detail::DynamicBodySolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    detail::ShapeCache shapes;
    PhysicsBody::ObjectPool objects;
    detail::Pool<PhysicsBody> bodyPool;
    std::vector<PhysicsBody*> bodies;
    std::vector<PhysicsBody*> queue;
    uint32_t layersVersion = Layers::version();
    uint32_t nextSerial = 1;
    // Bullet updates bounds before it moves bodies: after a step the broadphase lags behind.
    bool isBroadphaseStale = false;
    // Pairs touching after the last step, and the ones being gathered.
    PairTable touching, touchingNow;
    // Storage lent to each step and each delivery, so that steady steps allocate nothing.
    BegunContacts spareBegun;
    std::vector<ContactPoint> spareContacts;
    std::vector<Collider*> spareColliders;

    // Counted by the last syncAll().
    int dynamicCount = 0;
    int awakeKinematicCount = 0;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        spareContacts.reserve(8);
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // Static bodies update their own bounds when moved.
        world.setForceUpdateAllAabbs(false);
        // One solver batch for all islands: a crowd in contact is one big island anyway, and
        // splitting sorts every manifold by island every step, which grows faster than the crowd.
        world.getSimulationIslandManager()->setSplitIslands(false);
    }

    // Bodies leave Bullet before the world and return their shapes before the cache goes.
    ~Impl() {
        for (PhysicsBody* b : bodies) bodyPool.free(b);
    }

    PhysicsBody* create(GameObject& go, Rigidbody* rb) {
        bodies.push_back(bodyPool.make(world, shapes, objects, go, rb));
        bodies.back()->slot = bodies.size() - 1;
        return bodies.back();
    }

    void destroy(PhysicsBody* b) {
        if (b->isQueued) std::erase(queue, b);
        size_t slot = b->slot;
        if (slot + 1 != bodies.size()) {
            std::swap(bodies[slot], bodies.back());
            bodies[slot]->slot = slot;
        }
        bodies.pop_back();
        bodyPool.free(b);
    }

    void enqueue(PhysicsBody& b) {
        if (b.isQueued) return;
        b.isQueued = true;
        queue.push_back(&b);
    }

    void flush() {
        if (layersVersion != Layers::version()) {
            layersVersion = Layers::version();
            for (auto& b : bodies) enqueue(*b);
        }
        for (PhysicsBody* b : queue) {
            b->isQueued = false;
            b->rebuild();
        }
        queue.clear();
    }

    // With `isExact`, stale kinematic shapes catch up whatever else is in the world.
    void syncAll(bool recordVelocities, bool isExact) {
        flush();
        int dynamic = 0, awake = 0;
        bool isAnyStale = false;
        for (PhysicsBody* ptr : bodies) {
            PhysicsBody& b = *ptr;
            if (!b.sync()) b.rebuild();
            isAnyStale = isAnyStale || b.isShapeStale;
            if (b.isDynamic()) {
                dynamic += b.isInBullet() ? 1 : 0;
                if (recordVelocities) b.velocityIntoStep = fromBullet(b.rigid()->getLinearVelocity());
            } else {
                awake += b.isAwakeKinematic() ? 1 : 0;
            }
        }
        // Only a dynamic body can touch a kinematic one, and only queries look at shapes.
        if (isAnyStale && (dynamic > 0 || isExact)) {
            for (PhysicsBody* b : bodies) {
                if (!b->isShapeStale) continue;
                if (!b->refreshShape()) b->rebuild();
                awake += b->isAwakeKinematic() ? 1 : 0;
            }
        }
        dynamicCount = dynamic;
        awakeKinematicCount = awake;
    }

    void prepareQuery() {
        syncAll(false, true);
        if (isBroadphaseStale) {
            world.updateAabbs();
            isBroadphaseStale = false;
        }
    }

    Vec3 contactVelocity(const PhysicsBody& b) const {
        if (!b.rigidbody) return Vec3(0.f);
        return b.isDynamic() ? b.velocityIntoStep : fromBullet(b.rigid()->getLinearVelocity());
    }

    // Pairs touching now that did not touch after the last step, in Bullet's manifold order.
    void collectBegunContacts(BegunContacts& begun);
    void notePair(uint64_t key, const btPersistentManifold& m, int point, BegunContacts& begun);
    // Handlers may change anything, this world included.
    void deliver(const PendingContact& c, const std::vector<PendingPoint>& points, bool toFirst);
    std::vector<RaycastHit> cast(const Ray& ray, float maxDistance, uint32_t mask, bool triggers, bool all);
};

void PhysicsWorld::Impl::collectBegunContacts(BegunContacts& begun) {
    int count = dispatcher.getNumManifolds();
    // Sized for the crowd too: the table is not regrown as the crowd packs tighter.
    touchingNow.clear(std::max(size_t(count), bodies.size() * 2));
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        // Bodies of one collider carry its serial in Bullet's user index (0 for compounds).
        uint32_t s0 = uint32_t(m->getBody0()->getUserIndex());
        uint32_t s1 = uint32_t(m->getBody1()->getUserIndex());
        if (s0 && s1) {
            notePair(pairKey(s0, s1), *m, -1, begun);
            continue;
        }
        const PhysicsBody* a = bodyOf(m->getBody0());
        const PhysicsBody* b = bodyOf(m->getBody1());
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            uint32_t sa = a->parts()[size_t(a->partIndex(p.m_index0))].serial;
            uint32_t sb = b->parts()[size_t(b->partIndex(p.m_index1))].serial;
            notePair(pairKey(sa, sb), *m, j, begun);
        }
    }
    std::swap(touching, touchingNow);
}

void PhysicsWorld::Impl::notePair(uint64_t key, const btPersistentManifold& m, int point,
                                  BegunContacts& begun) {
    bool isNew = false;
    int32_t& event = touchingNow.insert(key, isNew);
    if (isNew) {
        if (touching.contains(key)) return;
        event = int32_t(begun.contacts.size());
        begun.contacts.emplace_back();
    } else if (event < 0) {
        return;
    }
    // The pair's colliders, `first` holding the lower serial.
    PendingContact& pc = begun.contacts[size_t(event)];
    uint32_t firstSerial = uint32_t(key >> 32);
    const PhysicsBody* a = bodyOf(m.getBody0());
    const PhysicsBody* b = bodyOf(m.getBody1());
    int from = point < 0 ? 0 : point;
    int to = point < 0 ? m.getNumContacts() : point + 1;
    for (int j = from; j < to; ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        const PhysicsBody::Part& pa = a->parts()[size_t(a->partIndex(p.m_index0))];
        const PhysicsBody::Part& pb = b->parts()[size_t(b->partIndex(p.m_index1))];
        bool isAFirst = pa.serial == firstSerial;
        if (!pc.first) {
            pc.first = isAFirst ? pa.collider : pb.collider;
            pc.second = isAFirst ? pb.collider : pa.collider;
            pc.firstVelocity = contactVelocity(isAFirst ? *a : *b);
            pc.secondVelocity = contactVelocity(isAFirst ? *b : *a);
        }
        PendingPoint cp;
        cp.point = fromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from B towards A.
        Vec3 n = fromBullet(p.m_normalWorldOnB);
        cp.normal = isAFirst ? n : -n;
        cp.separation = p.getDistance();
        int32_t index = int32_t(begun.points.size());
        begun.points.push_back(cp);
        if (pc.lastPoint < 0) {
            pc.firstPoint = index;
        } else {
            begun.points[size_t(pc.lastPoint)].next = index;
        }
        pc.lastPoint = index;
        ++pc.pointCount;
    }
}

void PhysicsWorld::Impl::deliver(const PendingContact& c, const std::vector<PendingPoint>& points,
                                 bool toFirst) {
    Collider* self = toFirst ? c.first.get() : c.second.get();
    Collider* other = toFirst ? c.second.get() : c.first.get();
    // Contacts with objects switched off or destroyed since the step end silently.
    if (!self || !other || !self->isInWorld() || !other->isInWorld()) return;
    GameObject* go = self->gameObject();
    GameObject* otherGo = other->gameObject();
    if (go->isDestroying() || otherGo->isDestroying() || self->isDestroying() || other->isDestroying())
        return;
    Collision col;
    col.collider = other;
    col.gameObject = otherGo;
    col.rigidbody = other->attachedRigidbody();
    col.relativeVelocity = toFirst ? c.secondVelocity - c.firstVelocity : c.firstVelocity - c.secondVelocity;
    // The spare list is taken for the call: a delivery nested in a handler builds its own.
    col.contacts = std::move(spareContacts);
    col.contacts.clear();
    col.contacts.reserve(c.pointCount);
    for (int32_t i = c.firstPoint; i >= 0; i = points[size_t(i)].next) {
        const PendingPoint& p = points[size_t(i)];
        ContactPoint& cp = col.contacts.emplace_back();
        cp.point = p.point;
        cp.normal = toFirst ? p.normal : -p.normal;
        cp.separation = p.separation;
        cp.thisCollider = self;
        cp.otherCollider = other;
    }
    CollisionDispatch::send(*go, col);
    col.contacts.clear();
    spareContacts = std::move(col.contacts);
}

std::vector<RaycastHit> PhysicsWorld::Impl::cast(const Ray& ray, float maxDistance, uint32_t mask,
                                                 bool triggers, bool all) {
    std::vector<RaycastHit> hits;
    Vec3 dir = math::normalized(ray.direction);
    if (!(maxDistance > 0.f) || dir == Vec3(0.f) || mask == 0) return hits;
    prepareQuery();
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    btVector3 from = toBullet(ray.origin);
    float length = detail::rayLengthWithin(from, mn, mx, maxDistance);
    RayQuery q(mask, triggers, all);
    world.rayTest(from, toBullet(ray.origin + dir * length), q);
    hits.reserve(q.found.size());
    for (const RayQuery::Found& f : q.found)
        hits.push_back(detail::hitAlong(f.body->parts()[size_t(f.part)].collider, ray, dir, f.fraction,
                                        length, f.normal));
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() {
    return Runtime::get().module<PhysicsWorld>();
}

void PhysicsWorld::fixedStep(float dt) {
    Impl& w = *impl;
    w.syncAll(true, false);
    // Nothing dynamic and every kinematic body asleep: a step would change nothing.
    if (w.dynamicCount == 0 && w.awakeKinematicCount == 0 && w.dispatcher.getNumManifolds() == 0 &&
        w.touching.isEmpty())
        return;
    w.world.stepSimulation(dt, 0, dt);
    for (PhysicsBody* b : w.bodies) b->afterStep();
    w.isBroadphaseStale = true;
    // Taken for the step: a step run from a handler finds the spare empty and builds its own.
    BegunContacts begun = std::move(w.spareBegun);
    begun.clear();
    begun.reserveFor(w.bodies.size());
    w.collectBegunContacts(begun);
    for (const PendingContact& c : begun.contacts) {
        w.deliver(c, begun.points, true);
        w.deliver(c, begun.points, false);
    }
    begun.clear();
    w.spareBegun = std::move(begun);
}

Vec3 PhysicsWorld::gravity() const {
    return fromBullet(impl->world.getGravity());
}

void PhysicsWorld::setGravity(const Vec3& value) {
    impl->world.setGravity(toBullet(value));
    for (auto& b : impl->bodies)
        if (b->rigidbody && b->isInBullet()) b->applyRigidbodySettings();
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers,
                           RaycastHit* hit) {
    std::vector<RaycastHit> hits = impl->cast(ray, maxDistance, layerMask, hitTriggers, false);
    if (hits.empty()) return false;
    if (hit) *hit = std::move(hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
    return impl->cast(ray, maxDistance, layerMask, hitTriggers, true);
}

void PhysicsWorld::syncTransforms() {
    impl->prepareQuery();
}

int PhysicsWorld::objectCount() {
    impl->syncAll(false, true);
    return impl->world.getNumCollisionObjects();
}

void PhysicsWorld::addCollider(Collider& c) {
    GameObject* go = c.gameObject();
    Rigidbody* rb = go->getComponent<Rigidbody>();
    PhysicsBody* b = !c.isTrigger() && rb && rb->body ? rb->body : impl->create(*go, nullptr);
    b->attach(c, impl->nextSerial++);
    impl->enqueue(*b);
}

void PhysicsWorld::removeCollider(Collider& c) {
    PhysicsBody* b = c.body;
    if (!b) return;
    b->detach(c);
    if (b->rigidbody) {
        impl->enqueue(*b);
    } else {
        impl->destroy(b);
    }
}

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    GameObject* go = rb.gameObject();
    if (go->getComponent<Rigidbody>() != &rb) {
        Log::warning("'" + go->name() + "' has more than one Rigidbody; only the first one is simulated");
        return;
    }
    PhysicsBody* b = impl->create(*go, &rb);
    for (const auto& component : go->components()) {
        auto* c = ComponentCast<Collider>::from(component.get());
        if (!c || !c->body || c->isTrigger()) continue;
        PhysicsBody* old = c->body;
        old->detach(*c);
        impl->destroy(old);
        b->attach(*c, impl->nextSerial++);
    }
    impl->enqueue(*b);
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    PhysicsBody* b = rb.body;
    if (!b) return;
    rb.storedVelocity = fromBullet(b->rigid()->getLinearVelocity());
    rb.storedAngularVelocity = fromBullet(b->rigid()->getAngularVelocity());
    // No hook runs from here to the end, so the spare list cannot be in use twice.
    std::vector<Collider*>& colliders = impl->spareColliders;
    colliders.clear();
    for (const PhysicsBody::Part& p : b->parts()) colliders.push_back(p.collider);
    impl->destroy(b);
    // The object stays: its colliders go on as static ones.
    if (!rb.gameObject()->isDestroying())
        for (Collider* c : colliders)
            if (c->isActiveAndEnabled() && !c->isDestroying()) addCollider(*c);
    colliders.clear();
}

void PhysicsWorld::invalidate(PhysicsBody& body) {
    impl->enqueue(body);
}

void PhysicsWorld::prepareSingle(PhysicsBody& body) {
    impl->flush();
    if (!body.sync() || !body.refreshShape()) body.rebuild();
}

}  // namespace engine
