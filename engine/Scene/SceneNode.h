#pragma once

#include <set>

#include "Math/Matrix4.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"

namespace ZELK {

// A transform node. The local transform is relative to the parent; the world transform is derived
// lazily along the chain of dirty ancestors, and the world matrix is rebuilt once when read after a
// change. A node owns its children.
class SceneNode : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    SceneNode() = default;
    virtual ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    SceneNode* createChild();
    // Deletes the child and its subtree; a pointer that is not a child is ignored.
    void destroyChild(SceneNode* child);
    void destroyAllChildren();
    void setParent(SceneNode* parent);
    SceneNode* getParent() const { return mParent; }
    const std::set<SceneNode*>& getChildren() const { return mChildren; }

    // Setters store and mark the subtree only when the value differs.
    void setLocalPosition(const Vector3& p);
    void setLocalScaling(const Vector3& s);
    void setScaling(const Vector3& s) { setLocalScaling(s); }
    // Stored normalised.
    void setLocalOrientation(const Quaternion& q);
    void setWorldPosition(const Vector3& p);
    void setWorldScaling(const Vector3& s);
    void setWorldOrientation(const Quaternion& q);
    // Moves along the node's own axes.
    void translate(const Vector3& d);
    // Takes effect at the next update the node goes through for another reason.
    void setIgnoreParentScale(bool on) { mIgnoreParentScale = on; }
    void setIgnoreParentRotation(bool on) { mIgnoreParentRotation = on; }
    void setDecalOnly(bool on) { mDecalOnly = on; }
    bool isDecalOnly() const { return mDecalOnly; }
    void setVisible(bool on) { mVisible = on; }
    bool isVisible() const { return mVisible; }
    void setCustomScale(float x, float y, float z) { mCustomScale = Vector3(x, y, z); }
    Vector3& getCustomScale() { return mCustomScale; }

    const Vector3& getLocalPosition() const { return mLocalPosition; }
    const Vector3& getLocalScaling() const { return mLocalScaling; }
    const Quaternion& getLocalOrientation() const { return mLocalOrientation; }
    // Derived values as they stand: call update or getWorldMatrix first for current ones.
    const Vector3& getWorldPosition() const { return mWorldPosition; }
    const Vector3& getWorldScaling() const { return mWorldScaling; }
    const Quaternion& getWorldOrientation() const { return mWorldOrientation; }
    const Matrix4& getWorldMatrix();
    const Matrix4& getInverseTransposeWorldMatrix()
    {
        getWorldMatrix();
        return mInverseTransposeWorldMatrix;
    }
    const Matrix4& getNormalMatrix() const { return mNormalMatrix; }
    bool isDirty() const { return mNeedParentUpdate; }

    // Marks the node and its whole subtree out of date.
    void needUpdate();
    // Brings the node (and its dirty ancestors) up to date; a clean node returns at once, children
    // included.
    void update(bool updateChildren);
    // For owners that compute the world matrix themselves; a nearly equal matrix changes nothing.
    void setWorldMatrix(const Matrix4& m);

private:
    void updateFromParent();
    void refreshInverseTranspose();

    bool mVisible = true;
    bool mIgnoreParentScale = false;
    bool mIgnoreParentRotation = false;
    bool mNeedParentUpdate = true;
    bool mMatrixOutOfDate = true;
    SceneNode* mParent = nullptr;
    std::set<SceneNode*> mChildren;
    Vector3 mLocalPosition;
    Vector3 mLocalScaling{1, 1, 1};
    Vector3 mWorldPosition;
    Vector3 mWorldScaling{1, 1, 1};
    Quaternion mWorldOrientation;
    Quaternion mLocalOrientation;
    Vector3 mCustomScale{1, 1, 1};
    Matrix4 mWorldMatrix;
    Matrix4 mInverseTransposeWorldMatrix;
    Matrix4 mNormalMatrix;
    bool mDecalOnly = false;
};

// The engine's tolerant float comparison: equal when identical, when the difference is below 1e-4
// or at most 1e-4 of the smaller magnitude.
bool nearlyEqual(float a, float b);

} // namespace ZELK
