/*
 * Keeps local position, rotation and scale as the source values and derives the world matrix and
 * rotation from them on demand. Setters write local values and call markDirty(), which flags the
 * subtree; the next world read goes through updateWorld(), which refreshes the parents first. The
 * tree is also the ownership structure: a parent owns its child objects and the scene data owns
 * the roots, so a change of parent releases the object from one holder and hands it to another.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"

namespace engine {

// Copies the local values only: parent, children, cached world values and version counters start
// at their defaults.
Transform::Transform(const Transform& o)
    : Component(o), localPos(o.localPos), localRot(o.localRot), localScl(o.localScl) {}

Transform::~Transform() {
    children.clear();
}

void Transform::markDirty(bool isPoseChange) {
    ++version;
    if (isPoseChange) ++poseVer;
    if (worldDirty) {
        // Already dirty: so are all children (cleaning a child cleans its parents first).
        return;
    }
    worldDirty = true;
    // Children take the default argument even for a scale change, because the parent's scale moves
    // them: a child at local x 3 goes from 3 to 6 when the parent's x scale goes from 1 to 2.
    for (auto& c : children) c->ownTransform->markDirty();
}

void Transform::updateWorld() const {
    if (!worldDirty) return;
    Mat4 local = math::trs(localPos, localRot, localScl);
    if (parentTransform) {
        // Parents are refreshed before this flag is cleared, which keeps the rule markDirty()
        // relies on: below a dirty transform, everything is dirty.
        parentTransform->updateWorld();
        worldMatrix = parentTransform->worldMatrix * local;
        worldRot = parentTransform->worldRot * localRot;
    } else {
        worldMatrix = local;
        worldRot = localRot;
    }
    worldDirty = false;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPos = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    localRot = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScl = s;
    markDirty(false);
}
void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPos = p;
    localRot = glm::normalize(q);
    markDirty();
}

Vec3 Transform::position() const {
    updateWorld();
    return Vec3(worldMatrix[3]);
}

void Transform::setPosition(const Vec3& p) {
    // Solved through the parent's whole matrix, scale included: under an unrotated parent at x 10
    // with scale 2, world x 14 becomes local x 2.
    localPos = parentTransform ? parentTransform->inverseTransformPoint(p) : p;
    markDirty();
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRot;
}

void Transform::setRotation(const Quat& q) {
    Quat n = glm::normalize(q);
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRot = parentTransform ? glm::normalize(glm::inverse(parentTransform->rotation()) * n) : n;
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    // Both calls solve against the parent and not this object's own pose, so neither disturbs the
    // other's result.
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScl;
    for (Transform* p = parentTransform; p; p = p->parentTransform) s *= p->localScl;
    return s;
}

const Mat4& Transform::localToWorldMatrix() const {
    updateWorld();
    return worldMatrix;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return math::transformPoint(worldToLocalMatrix(), p);
}

void Transform::translate(const Vec3& delta, Space space) {
    if (space == Space::World) {
        setPosition(position() + delta);
    } else {
        // The delta is rotated but not scaled, so it is a distance in world units along this
        // object's axes.
        setPosition(position() + transformDirection(delta));
    }
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = math::euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world axes.
        setLocalRotation(localRot * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = math::angleAxis(degrees, axis);
    if (space == Space::Self) {
        setLocalRotation(localRot * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
    if (math::sqrMagnitude(d) < 1e-12f) return;
    setRotation(math::lookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return const_cast<Transform*>(t);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[size_t(index)]->ownTransform;
}

Transform* Transform::find(std::string_view childName) const {
    for (auto& c : children)
        if (c->name() == childName) return c->ownTransform;
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself; setParent() needs that to
// refuse parenting an object to itself.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

// Expects a child already released from its former holder. Local values stay as they are, so the
// world pose may change; setParent() corrects for that afterwards.
void Transform::adoptChild(std::unique_ptr<GameObject> child, int index) {
    child->ownTransform->parentTransform = this;
    child->ownTransform->markDirty();
    ++GameObject::structureCount;
    if (index < 0 || index >= childCount()) {
        children.push_back(std::move(child));
    } else {
        children.insert(children.begin() + index, std::move(child));
    }
}

std::unique_ptr<GameObject> Transform::releaseChild(GameObject* child) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == child) {
            // Ownership must leave the vector before the erase, which would otherwise destroy the
            // object.
            std::unique_ptr<GameObject> out = std::move(*it);
            children.erase(it);
            out->ownTransform->parentTransform = nullptr;
            out->ownTransform->markDirty();
            ++GameObject::structureCount;
            return out;
        }
    }
    return nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (newParent == parentTransform) return;
    if (newParent && newParent->isChildOf(this)) {
        Log::error("Cannot parent '" + go->name() + "' under itself or one of its children");
        return;
    }
    // Read before the release, which clears the parent and would make these values come from the
    // local pose alone.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    std::unique_ptr<GameObject> holder;
    detail::SceneData* scene = go->sceneData;
    if (parentTransform) {
        holder = parentTransform->releaseChild(go);
    } else if (scene) {
        holder = scene->releaseRoot(go);
    }
    // Neither a parent nor a scene gave the object up, so there is nothing to move and the
    // hierarchy is unchanged.
    if (!holder) return;

    if (newParent) {
        newParent->adoptChild(std::move(holder));
    } else if (scene) {
        scene->addRoot(std::move(holder));
    }
    if (worldPositionStays) {
        if (newParent) {
            localPos = newParent->inverseTransformPoint(wp);
            localRot = glm::normalize(glm::inverse(newParent->rotation()) * wr);
            Vec3 ps = newParent->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's
            // scale is 0 can't be divided, so it takes the world value as it is.
            localScl = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPos = wp;
            localRot = wr;
            localScl = ws;
        }
    }
    markDirty();
    go->attachedToHierarchy();
    // A hook may destroy the object or change its component list, so the guard and the size are
    // tested again before each call.
    Ref<GameObject> guard(go);
    for (size_t i = 0; guard && i < go->componentList.size(); ++i)
        go->componentList[i]->onTransformParentChanged(worldPositionStays);
}

int Transform::siblingIndex() const {
    if (parentTransform) {
        for (size_t i = 0; i < parentTransform->children.size(); ++i)
            if (parentTransform->children[i].get() == gameObject()) return int(i);
        return 0;
    }
    detail::SceneData* s = gameObject()->sceneData;
    return s ? s->rootIndex(gameObject()) : 0;
}

// The object is taken out first, so the index counts among the remaining siblings: moving A to 1
// in A, B, C gives B, A, C. Negative values are raised to 0 because adoptChild() would read them
// as "append".
void Transform::setSiblingIndex(int index) {
    GameObject* go = gameObject();
    if (Transform* p = parentTransform) {
        std::unique_ptr<GameObject> holder = p->releaseChild(go);
        p->adoptChild(std::move(holder), std::max(0, index));
    } else if (detail::SceneData* s = go->sceneData) {
        std::unique_ptr<GameObject> holder = s->releaseRoot(go);
        s->addRoot(std::move(holder), std::max(0, index));
    }
}

}  // namespace engine
