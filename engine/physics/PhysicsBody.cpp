#include "engine/physics/PhysicsBody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Ray against one shape; every hit counts, the nearest wins.
struct SingleShapeRay : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    SingleShapeRay() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

PhysicsBody::PhysicsBody(btDiscreteDynamicsWorld& w, ShapeCache& shapes, ObjectPool& objects, GameObject& go,
                         Rigidbody* rb)
    : gameObject(&go),
      transform(go.transform()),
      rigidbody(rb),
      world(w),
      shapeCache(shapes),
      objectPool(objects) {
    lastPose.setIdentity();
    // The object exists from the start so that a Rigidbody can be driven before the next
    // rebuild; it gets its shape and enters Bullet there.
    if (rb) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, nullptr);
        btRigidBody* body = objectPool.make(info);
        body->setLinearVelocity(toBullet(rb->storedVelocity));
        body->setAngularVelocity(toBullet(rb->storedAngularVelocity));
        collisionObject = body;
    } else {
        collisionObject = objectPool.make<btCollisionObject>();
    }
    collisionObject->setUserPointer(this);
    if (rb) rb->body = this;
}

PhysicsBody::~PhysicsBody() {
    leaveBullet();
    for (const ColliderGeometry& g : retired) shapeCache.release(g);
    for (Part& p : partList) {
        if (p.shape) shapeCache.release(p.geometry);
        p.collider->body = nullptr;
    }
    if (rigidbody) rigidbody->body = nullptr;
    objectPool.free(collisionObject);
}

void PhysicsBody::attach(Collider& collider, uint32_t serial) {
    Part p;
    p.collider = &collider;
    p.serial = serial;
    partList.push_back(p);
    collider.body = this;
}

void PhysicsBody::detach(Collider& collider) {
    int i = partOf(collider);
    if (i < 0) return;
    if (partList[size_t(i)].shape) retired.push_back(partList[size_t(i)].geometry);
    partList.erase(size_t(i));
    collider.body = nullptr;
}

int PhysicsBody::partOf(const Collider& collider) const {
    for (size_t i = 0; i < partList.size(); ++i)
        if (partList[i].collider == &collider) return int(i);
    return -1;
}

int PhysicsBody::partIndex(int childIndex) const {
    if (partList.size() <= 1) return partList.empty() ? -1 : 0;
    return childIndex >= 0 && size_t(childIndex) < partList.size() ? childIndex : 0;
}

btTransform PhysicsBody::poseFromTransform() const {
    Quat q = transform->rotation();
    Vec3 p = transform->position() + q * offset;
    return btTransform(toBullet(q), toBullet(p));
}

btTransform PhysicsBody::partTransform(int part) const {
    const btTransform& t = collisionObject->getWorldTransform();
    if (partList.size() <= 1) return t;
    return t * static_cast<const btCompoundShape*>(ownShape.get())->getChildTransform(part);
}

bool PhysicsBody::updateShapes(const Vec3& scale) {
    if (partList.size() != 1) {
        for (const Part& p : partList)
            if (!(p.collider->geometry(scale) == p.geometry)) return false;
        return true;
    }
    Part& p = partList[0];
    ColliderGeometry g = p.collider->geometry(scale);
    if (g == p.geometry) return true;
    // Same shape type, so Bullet's pair algorithms stay valid.
    btCollisionShape* shape = shapeCache.acquire(g);
    collisionObject->setCollisionShape(shape);
    shapeCache.release(p.geometry);
    p.geometry = g;
    p.shape = shape;
    offset = g.center;
    // Only a dynamic body's mass properties depend on its shape.
    if (isDynamicBody) applyRigidbodySettings();
    return true;
}

void PhysicsBody::rebuild() {
    leaveBullet();
    layerValue = gameObject->layer();
    isDynamicBody = rigidbody && !rigidbody->isKinematic();
    isTriggerBody = !rigidbody && partList.size() == 1 && partList[0].collider->isTrigger();

    syncedScale = transform->lossyScale();
    isShapeStale = false;
    // Shapes replaced here are released once the object no longer points at them.
    for (Part& p : partList) {
        ColliderGeometry g = p.collider->geometry(syncedScale);
        if (p.shape && g == p.geometry) continue;
        if (p.shape) retired.push_back(p.geometry);
        p.geometry = g;
        p.shape = shapeCache.acquire(g);
    }
    // The old compound goes only after the object no longer points at it.
    std::unique_ptr<btCollisionShape> previous = std::move(ownShape);
    btCollisionShape* shape = nullptr;
    if (partList.size() == 1) {
        shape = partList[0].shape;
        offset = partList[0].geometry.center;
    } else {
        offset = Vec3(0.f);
        if (partList.empty()) {
            ownShape = std::make_unique<btEmptyShape>();
        } else {
            auto compound = std::make_unique<btCompoundShape>(partList.size() > 8);
            for (Part& p : partList) {
                btTransform child(btQuaternion::getIdentity(), toBullet(p.geometry.center));
                compound->addChildShape(child, p.shape);
            }
            ownShape = std::move(compound);
        }
        shape = ownShape.get();
    }

    collisionObject->setCollisionShape(shape);
    collisionObject->setUserIndex(partList.size() == 1 ? int(partList[0].serial) : 0);
    previous.reset();
    for (const ColliderGeometry& g : retired) shapeCache.release(g);
    retired.clear();

    btTransform pose = poseFromTransform();
    collisionObject->setWorldTransform(pose);
    collisionObject->setInterpolationWorldTransform(pose);
    lastPose = pose;
    lastRotation = transform->rotation();
    syncedVersion = transform->changeVersion();
    syncedPoseVersion = transform->poseVersion();
    if (rigidbody) {
        applyRigidbodySettings();
    } else {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (isTriggerBody) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        collisionObject->setCollisionFlags(flags);
    }
    enterBullet();
}

void PhysicsBody::enterBullet() {
    if (isEntered) return;
    // Triggers and empty bodies answer no pairs. Static and kinematic bodies pair only with
    // dynamic ones, which the world's dispatcher sees to.
    int group = partList.empty() ? 0 : int(layerBit());
    int mask = isTriggerBody || partList.empty() ? 0 : int(Layers::collisionMask(layerValue));
    if (rigidbody) {
        btRigidBody* rb = rigid();
        world.addRigidBody(rb, group, mask);
        if (isDynamicBody) {
            rb->forceActivationState(ACTIVE_TAG);
            rb->activate(true);
        } else {
            // Awake for its first step, so that Bullet notes it at rest; then it sleeps until
            // it moves (afterStep()). Contacts with a dynamic body go on while it sleeps.
            wake();
        }
    } else {
        world.addCollisionObject(collisionObject, group, mask);
        // Static bodies are moved by sync() only, which updates their bounds itself.
        collisionObject->forceActivationState(ISLAND_SLEEPING);
    }
    isEntered = true;
}

void PhysicsBody::leaveBullet() {
    if (!isEntered) return;
    if (rigidbody) {
        world.removeRigidBody(rigid());
    } else {
        world.removeCollisionObject(collisionObject);
    }
    isEntered = false;
}

void PhysicsBody::applyRigidbodySettings() {
    btRigidBody* rb = rigid();
    const Rigidbody& r = *rigidbody;
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r.isKinematic()) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setMassProps(0.f, btVector3(0, 0, 0));
    } else {
        rb->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        rb->getCollisionShape()->calculateLocalInertia(r.mass(), inertia);
        rb->setMassProps(r.mass(), inertia);
    }
    rb->updateInertiaTensor();
    rb->setDamping(std::clamp(r.drag(), 0.f, 1.f), std::clamp(r.angularDrag(), 0.f, 1.f));
    rb->setLinearFactor(toBullet(r.frozenMask(false)));
    rb->setAngularFactor(toBullet(r.frozenMask(true)));
    if (r.useGravity()) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(world.getGravity());
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    if (isEntered && isDynamicBody) rb->activate(true);
}

bool PhysicsBody::sync() {
    uint32_t version = transform->changeVersion();
    if (version == syncedVersion) return true;
    syncedVersion = version;
    bool isPoseChanged = transform->poseVersion() != syncedPoseVersion;
    bool isShapeChanged = false;
    syncedPoseVersion = transform->poseVersion();
    Vec3 scale = transform->lossyScale();
    if (scale != syncedScale) {
        syncedScale = scale;
        if (isKinematic()) {
            // A breathing soldier changes its scale every frame: the shape waits until it matters.
            isShapeStale = true;
        } else {
            if (!updateShapes(scale)) return false;
            isShapeChanged = true;
        }
    }
    if (!isPoseChanged && !isShapeChanged) return true;
    btTransform pose = poseFromTransform();
    // Set to where it already was: a resting body stays at rest (and asleep).
    if (!isDynamicBody && !isShapeChanged && pose == lastPose) return true;
    pushPose(pose);
    return true;
}

void PhysicsBody::pushPose(const btTransform& pose) {
    lastPose = pose;
    lastRotation = transform->rotation();
    collisionObject->setWorldTransform(pose);
    if (isDynamicBody) {
        // The game moved a simulated body: a teleport.
        collisionObject->setInterpolationWorldTransform(pose);
        collisionObject->activate(true);
    } else if (rigidbody) {
        // A kinematic body keeps its previous interpolation pose: Bullet derives its velocity
        // from it.
        wake();
    }
    if (isEntered) world.updateSingleAabb(collisionObject);
}

bool PhysicsBody::refreshShape() {
    if (!isShapeStale) return true;
    isShapeStale = false;
    if (!updateShapes(syncedScale)) return false;
    btTransform pose = poseFromTransform();
    // The centre moved with the scale, which is no motion of the body: the interpolation pose
    // moves along, so the velocity Bullet derives stays that of the transform.
    btTransform from = collisionObject->getInterpolationWorldTransform();
    from.setOrigin(from.getOrigin() + (pose.getOrigin() - lastPose.getOrigin()));
    collisionObject->setInterpolationWorldTransform(from);
    pushPose(pose);
    return true;
}

void PhysicsBody::wake() {
    isMoved = true;
    collisionObject->setDeactivationTime(0.f);
    if (!collisionObject->isActive()) collisionObject->forceActivationState(ACTIVE_TAG);
}

void PhysicsBody::afterStep() {
    if (isDynamicBody) {
        writeBack();
        return;
    }
    if (!rigidbody || !isEntered) return;
    if (isMoved) {
        // Bullet may have put it to sleep while the game moves it slowly.
        isMoved = false;
        if (!collisionObject->isActive()) collisionObject->forceActivationState(ACTIVE_TAG);
    } else if (collisionObject->isActive()) {
        // This step found it at rest, so its velocity is zero: nothing to step until it moves.
        collisionObject->forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsBody::writeBack() {
    if (!collisionObject->isActive()) return;
    const btTransform& pose = collisionObject->getWorldTransform();
    bool isTurned = !(pose.getBasis() == lastPose.getBasis());
    if (!isTurned && pose.getOrigin() == lastPose.getOrigin()) return;
    lastPose = pose;
    if (isTurned) lastRotation = fromBullet(pose.getRotation());
    const Quat& q = lastRotation;
    Vec3 p = fromBullet(pose.getOrigin()) - q * offset;
    if (isTurned) {
        transform->setPositionAndRotation(p, q);
    } else {
        transform->setPosition(p);
    }
    syncedVersion = transform->changeVersion();
    syncedPoseVersion = transform->poseVersion();
}

Vec3 PhysicsBody::objectPosition() const {
    const btTransform& t = collisionObject->getWorldTransform();
    return fromBullet(t.getOrigin() - t.getBasis() * toBullet(offset));
}

Quat PhysicsBody::objectRotation() const {
    return fromBullet(collisionObject->getWorldTransform().getRotation());
}

bool PhysicsBody::raycastPart(int part, const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (part < 0 || size_t(part) >= partList.size() || !(maxDistance > 0.f)) return false;
    Vec3 dir = math::normalized(ray.direction);
    if (dir == Vec3(0.f)) return false;
    const btCollisionShape* shape = partList[size_t(part)].shape;
    btTransform shapePose = partTransform(part);
    btVector3 from = toBullet(ray.origin);
    btVector3 mn, mx;
    shape->getAabb(shapePose, mn, mx);
    float length = rayLengthWithin(from, mn, mx, maxDistance);
    btTransform fromPose(btQuaternion::getIdentity(), from);
    btTransform toPose(btQuaternion::getIdentity(), toBullet(ray.origin + dir * length));
    SingleShapeRay cb;
    btCollisionWorld::rayTestSingle(fromPose, toPose, collisionObject, shape, shapePose, cb);
    if (!cb.hasHit()) return false;
    hit = hitAlong(partList[size_t(part)].collider, ray, dir, cb.m_closestHitFraction, length, cb.normal);
    return true;
}

}  // namespace engine::detail
