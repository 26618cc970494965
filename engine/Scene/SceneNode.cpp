#include "Scene/SceneNode.h"

#include <cmath>
#include <vector>

namespace ZELK {

bool nearlyEqual(float a, float b)
{
    if (a == b)
        return true;
    const float diff = std::fabs(a - b);
    return diff < 1e-4f || diff <= 1e-4f * std::fmin(std::fabs(a), std::fabs(b));
}

SceneNode::~SceneNode()
{
    destroyAllChildren();
}

SceneNode* SceneNode::createChild()
{
    SceneNode* child = new SceneNode();
    child->mParent = this;
    mChildren.insert(child);
    return child;
}

void SceneNode::destroyChild(SceneNode* child)
{
    auto it = mChildren.find(child);
    if (it == mChildren.end())
        return;
    mChildren.erase(it);
    delete child;
}

void SceneNode::destroyAllChildren()
{
    for (SceneNode* child : mChildren)
        delete child;
    mChildren.clear();
}

void SceneNode::setParent(SceneNode* parent)
{
    if (parent == mParent)
        return;
    if (mParent)
        mParent->mChildren.erase(this);
    mParent = parent;
    if (parent)
        parent->mChildren.insert(this);
    needUpdate();
}

void SceneNode::setLocalPosition(const Vector3& p)
{
    if (p == mLocalPosition)
        return;
    mLocalPosition = p;
    needUpdate();
}

void SceneNode::setLocalScaling(const Vector3& s)
{
    if (s == mLocalScaling)
        return;
    mLocalScaling = s;
    needUpdate();
}

void SceneNode::setLocalOrientation(const Quaternion& q)
{
    if (q == mLocalOrientation)
        return;
    const float len = std::sqrt(q.dot(q));
    mLocalOrientation = Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
    needUpdate();
}

namespace {

Vector3 divide(const Vector3& a, const Vector3& b)
{
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

Vector3 multiply(const Vector3& a, const Vector3& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

} // namespace

void SceneNode::setWorldPosition(const Vector3& p)
{
    if (!mParent) {
        setLocalPosition(p);
        return;
    }
    const Vector3 local = mParent->mWorldOrientation.inverse() * (p - mParent->mWorldPosition);
    setLocalPosition(divide(local, mParent->mWorldScaling));
}

void SceneNode::setWorldScaling(const Vector3& s)
{
    setLocalScaling(!mParent || mIgnoreParentScale ? s : divide(s, mParent->mWorldScaling));
}

void SceneNode::setWorldOrientation(const Quaternion& q)
{
    setLocalOrientation(mParent && !mIgnoreParentRotation ? mParent->mWorldOrientation.inverse() * q : q);
}

void SceneNode::translate(const Vector3& d)
{
    if (d == Vector3::ZERO)
        return;
    setLocalPosition(mLocalPosition + mLocalOrientation * d);
}

void SceneNode::needUpdate()
{
    mNeedParentUpdate = true;
    mMatrixOutOfDate = true;
    for (SceneNode* child : mChildren)
        child->needUpdate();
}

void SceneNode::update(bool updateChildren)
{
    if (!mNeedParentUpdate)
        return;
    std::vector<SceneNode*> dirty;
    for (SceneNode* up = mParent; up && up->mNeedParentUpdate; up = up->mParent)
        dirty.push_back(up);
    for (auto it = dirty.rbegin(); it != dirty.rend(); ++it)
        (*it)->updateFromParent();
    updateFromParent();
    if (updateChildren)
        for (SceneNode* child : mChildren)
            child->update(true);
}

void SceneNode::updateFromParent()
{
    if (!mNeedParentUpdate)
        return;
    if (const SceneNode* p = mParent) {
        mWorldOrientation =
            mIgnoreParentRotation ? mLocalOrientation : p->mWorldOrientation * mLocalOrientation;
        mWorldScaling = mIgnoreParentScale ? mLocalScaling : multiply(mLocalScaling, p->mWorldScaling);
        // The position always follows the parent's scaling and orientation.
        mWorldPosition =
            p->mWorldOrientation * multiply(p->mWorldScaling, mLocalPosition) + p->mWorldPosition;
    } else {
        mWorldOrientation = mLocalOrientation;
        mWorldScaling = mLocalScaling;
        mWorldPosition = mLocalPosition;
    }
    mNeedParentUpdate = false;
    getWorldMatrix();
}

const Matrix4& SceneNode::getWorldMatrix()
{
    if (!mMatrixOutOfDate)
        return mWorldMatrix;
    if (mNeedParentUpdate)
        update(false);
    Matrix4 rotation;
    rotation.fromQuaternion(mWorldOrientation);
    const float s[3] = {mWorldScaling.x, mWorldScaling.y, mWorldScaling.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            mWorldMatrix.m[i][j] = s[i] * rotation.m[i][j];
    for (int i = 0; i < 3; ++i)
        mWorldMatrix.m[i][3] = 0.0f;
    mWorldMatrix.m[3][0] = mWorldPosition.x;
    mWorldMatrix.m[3][1] = mWorldPosition.y;
    mWorldMatrix.m[3][2] = mWorldPosition.z;
    mWorldMatrix.m[3][3] = 1.0f;
    refreshInverseTranspose();
    mMatrixOutOfDate = false;
    return mWorldMatrix;
}

void SceneNode::refreshInverseTranspose()
{
    Matrix4 inverse = mWorldMatrix;
    mInverseTransposeWorldMatrix = inverse.inverse().transpose();
}

void SceneNode::setWorldMatrix(const Matrix4& m)
{
    bool same = true;
    for (int i = 0; i < 16 && same; ++i)
        same = nearlyEqual(m.m[i / 4][i % 4], mWorldMatrix.m[i / 4][i % 4]);
    if (same)
        return;
    mWorldMatrix = m;
    refreshInverseTranspose();
    Matrix4 translation;
    translation.m[3][0] = -mWorldPosition.x;
    translation.m[3][1] = -mWorldPosition.y;
    translation.m[3][2] = -mWorldPosition.z;
    Matrix4 rotation;
    const Quaternion& q = mWorldOrientation;
    rotation.fromQuaternion(Quaternion(q.w, -q.x, -q.y, -q.z));
    Matrix4 scale;
    scale.m[0][0] = 1.0f / mWorldScaling.x;
    scale.m[1][1] = 1.0f / mWorldScaling.y;
    scale.m[2][2] = 1.0f / mWorldScaling.z;
    mNormalMatrix = (translation * rotation * scale).transpose();
}

} // namespace ZELK
