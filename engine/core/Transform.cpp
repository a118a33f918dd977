/*
 * Stores each placement relative to the parent and works out world values by recursing up the
 * parent chain. World setters convert their argument into the parent's space and store the local
 * result. Changes to placement or parent end in MarkDirty, which invalidates the cached matrix and
 * rotation of the whole subtree; the next read rebuilds them. The parent pointer and the parent's
 * child list describe the same link, so SetParent changes both together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("Transform.SetParent: " + gameObject()->name() + " cannot become a child of its own descendant");
        return;
    }
    // World values depend on the current parent chain, so they must be read before the links
    // change.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parentTransform) {
        auto& sib = parentTransform->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    if (worldPositionStays) {
        if (newParent) {
            localPos = newParent->InverseTransformPoint(wp);
            localRot = Quaternion::Inverse(newParent->rotation()) * wr;
            Vector3 ps = newParent->lossyScale();
            // Dividing by the parent's scale cancels it: world scale 2 under a parent of scale 4
            // becomes local 0.5. An axis the parent flattens to 0 cannot be undone and gets 0.
            localScl = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPos = wp;
            localRot = wr;
            localScl = ws;
        }
    }
    MarkDirty();
    gameObject()->RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& sib = parentTransform->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The transform leaves the list before the index is clamped, so the index counts the remaining
// siblings: moving A to 1 in A, B, C gives B, A, C. Too large an index appends, which
// SetAsLastSibling relies on. A root has no sibling list and is left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& sib = parentTransform->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Walks down one name at a time. Empty parts and "." are skipped, so "a//b" equals "a/b", and an
// empty path returns this transform itself. The first child with a matching name is taken without
// backtracking: a later sibling of the same name is not searched even if only it holds the rest of
// the path.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children) {
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, and a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

void Transform::setLocalPosition(Vector3 p) {
    localPos = p;
    MarkDirty();
}

void Transform::setLocalRotation(Quaternion r) {
    localRot = r.normalized();
    MarkDirty();
}

void Transform::setLocalScale(Vector3 s) {
    localScl = s;
    MarkDirty();
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::setPosition(Vector3 p) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quaternion Transform::rotation() const {
    if (worldRotationDirty) {
        // Normalising at each level stops rounding errors from building up along a deep chain.
        worldRotation = parentTransform ? (parentTransform->rotation() * localRot).normalized() : localRot;
        worldRotationDirty = false;
    }
    return worldRotation;
}

void Transform::setRotation(Quaternion r) {
    // The parent's inverse cancels the parent's turn, so multiplying down the chain in rotation()
    // gives r again.
    localRot = (parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * r : r).normalized();
    MarkDirty();
}

// Multiplies the scales per axis up to the root on each call, without a cache and without regard
// to rotations in between.
Vector3 Transform::lossyScale() const {
    return parentTransform ? Vector3::Scale(parentTransform->lossyScale(), localScl) : localScl;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    setPosition(p);
    setRotation(r);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is only rotated, not scaled, so its length stays in world units whatever the
    // object's scale.
    setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace) setRotation(q * rotation());
    else setLocalRotation(localRot * q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
        // The local matrix stands on the right so that it applies first, then the parent's. Asking
        // the parent refreshes its cache too when that is stale.
        worldMatrix = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return worldMatrix;
}

// Goes through the whole subtree even where the flags are already set, because each change must
// also raise every descendant's version.
void Transform::MarkDirty() {
    worldDirty = true;
    worldRotationDirty = true;
    ++changeVersion;
    for (Transform* c : children) c->MarkDirty();
}

}  // namespace engine

TIPSY_COMPONENT(engine::Transform);
