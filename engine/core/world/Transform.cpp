/*
 * Implements the transform tree: child links and their order, and placement relative to the
 * parent. Local position, rotation and scale are what is stored; world values are worked out on
 * each call by walking up the parents, so they cost more the deeper the object sits. World setters
 * convert to local values and go through the local setters, which call changed().
 */
#include "engine/core/world/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world/GameObject.h"

namespace engine {

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each pass matches one path segment against the names of the direct children, and the first match
// wins. For "a/b" it finds child "a", then "b" under it; a segment with no match ends the search
// with null.
Transform* Transform::find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject()->name() == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the removal, so a huge index means the end: with three siblings, 1 << 30
    // becomes 2.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    parent_->changed();
}

void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Transform::setAsFirstSibling() { setSiblingIndex(0); }

// A transform counts as a child of itself, which lets setParent refuse itself as well as its
// descendants.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(this)) return;  // would make a cycle
    // World placement has to be read before parent_ changes, as these calls walk the old chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // A child belongs to its root's scene; remember it so a later detach keeps it there.
        gameObject()->sceneId_ = parent_->gameObject()->sceneId();
    }
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(wp);
            localRotation_ = glm::inverse(parent_->rotation()) * wr;
            Vector3 ps = parent_->lossyScale();
            // Divides out the parent's scale per axis: world 6 under a parent of 2 gives local 3.
            // A zero parent axis keeps the world value, to avoid dividing by zero.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    changed();
    // Activity in the hierarchy depends on the parent, so it is refreshed from the new one; a root
    // is treated as if its parent were active.
    gameObject()->refreshActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Vector3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::setLocalEulerAngles(Vector3 d) { setLocalRotation(Quaternion(glm::radians(d))); }

Matrix4 Transform::localToWorld() const {
    // Applied right to left: scale, then rotation, then translation, then the parent's matrix.
    Matrix4 m = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(Matrix4(1.f), localScale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

Matrix4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vector3(parent_->localToWorld() * Vector4(localPosition_, 1.f));
}

void Transform::setPosition(Vector3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion world) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::transformPoint(Vector3 local) const { return Vector3(localToWorld() * Vector4(local, 1.f)); }

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    return Vector3(worldToLocal() * Vector4(world, 1.f));
}

void Transform::onDestroy() {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_ = nullptr;
    }
}

}  // namespace engine
