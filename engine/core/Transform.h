// Transform: position, rotation and scale of a game object, and its place in the hierarchy.
// Left-handed, y up, z forward. World values are cached and recomputed on demand.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& o);
    ~Transform() override;

    std::unique_ptr<Component> clone() const override { return std::make_unique<Transform>(*this); }

    Vec3 localPosition() const { return localPos; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRot; }
    void setLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScl; }
    void setLocalScale(const Vec3& s);
    void setLocalPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 localEulerAngles() const { return math::eulerAngles(localRot); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::euler(degrees)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::euler(degrees)); }
    // World scale, approximated as the product of the scales up the hierarchy.
    Vec3 lossyScale() const;

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    Vec3 transformPoint(const Vec3& p) const { return math::transformPoint(localToWorldMatrix(), p); }
    Vec3 inverseTransformPoint(const Vec3& p) const;
    // Rotates a direction (scale ignored).
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    // Transforms a vector with rotation and scale, without translation.
    Vec3 transformVector(const Vec3& v) const { return math::transformVector(localToWorldMatrix(), v); }

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 up() const { return rotation() * math::kUp; }
    Vec3 right() const { return rotation() * math::kRight; }

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = math::kUp);

    Transform* parent() const { return parentTransform; }
    // Moves this object under `newParent` (nullptr: to the root of its scene). With
    // worldPositionStays the world pose is kept, else the local one.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* child(int index) const;
    // First direct child with exactly this name.
    Transform* find(std::string_view childName) const;
    bool isChildOf(const Transform* other) const;

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }

    // Increases whenever the world pose of this transform changes (also through a parent).
    uint32_t changeVersion() const { return version; }
    // Increases whenever the world position or rotation changes: like changeVersion(), but not
    // for a change of this object's own scale alone.
    uint32_t poseVersion() const { return poseVer; }

private:
    friend class GameObject;
    friend class Object;
    friend class SceneManager;
    friend class Runtime;

    // A change of this object's own scale leaves its own position and rotation as they were.
    void markDirty(bool isPoseChange = true);
    void updateWorld() const;
    // Takes ownership of `child` at `index` (end when out of range).
    void adoptChild(std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> releaseChild(GameObject* child);

    Vec3 localPos{0.f};
    Quat localRot = math::identity();
    Vec3 localScl{1.f};

    mutable Mat4 worldMatrix{1.f};
    mutable Quat worldRot = math::identity();
    mutable bool worldDirty = true;
    uint32_t version = 1;
    uint32_t poseVer = 1;

    Transform* parentTransform = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
};

}  // namespace engine
