/*
 * Holds an object's place in the hierarchy and its position, rotation and scale relative to its
 * parent. The local getters read stored fields, while the world ones are computed through the
 * parent chain. The local setters finish by calling changed(), which raises version_ and can be
 * overridden to react.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/world/Component.h"

namespace engine {

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    // A reference to the live list: re-parenting or reordering a child while looping over it
    // invalidates the iterators.
    const std::vector<Transform*>& children() const { return children_; }
    Transform* find(const std::string& name) const;  // direct child by name, or a "a/b" path
    Transform* root();
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    bool isChildOf(const Transform* other) const;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) { localPosition_ = p; changed(); }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) { localRotation_ = q; changed(); }
    Vector3 localEulerAngles() const;  // degrees
    void setLocalEulerAngles(Vector3 degrees);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) { localScale_ = s; changed(); }

    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    Vector3 lossyScale() const;
    Matrix4 localToWorld() const;
    Matrix4 worldToLocal() const;
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    // The delta is in the parent's space, as it is added to the local position.
    void translate(Vector3 delta) { setLocalPosition(localPosition_ + delta); }

    // Bumped on every change to this transform; renderers and layout use it to skip work.
    uint64_t version() const { return version_; }

protected:
    // Keeps transforms out of the update and lateUpdate passes.
    bool isBehaviour() const override { return false; }
    void onDestroy() override;
    // Counts for this transform alone; moving a parent does not raise its children's version here.
    virtual void changed() { ++version_; }

private:
    friend class GameObject;
    friend class World;
    Transform* parent_ = nullptr;
    // Not owned: a transform belongs to its GameObject. The order is the sibling order.
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
};

}  // namespace engine
