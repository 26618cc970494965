#include "Anim/Skeleton.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "Anim/AssetFile.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Resource/DataStream.h"
#include "Util/ByteCursor.h"

namespace ZELK {

namespace {

// Longest bone name a version 3 file may hold, and what versions 1 and 2 keep of a longer one.
constexpr uint32_t MaxNameLength = 259;
// Parent index, position and rotation: the bytes a record holds besides its name.
constexpr uint64_t MinBoneRecordSize = 4 + 4 + 12 + 16;

// A count of records, of which the bytes left must hold at least the fixed part; a negative count
// means none.
int32_t readCount(ByteCursor& cursor, uint64_t recordSize, const char* field)
{
    const int32_t count = cursor.i32(field);
    if (count > 0 && uint64_t(count) > cursor.left() / recordSize)
        cursor.fail(field, std::to_string(count) + " records cannot fit in " + std::to_string(cursor.left()) +
                               " bytes");
    return count;
}

// Versions 1 and 2 keep the first 259 bytes of a longer name; version 3 refuses it. A name ends at
// its first zero byte.
std::string readName(ByteCursor& cursor, uint32_t version)
{
    const uint32_t length = cursor.u32("bone name length");
    if (version == 3 && length > MaxNameLength)
        cursor.fail("bone name length", std::to_string(length) + " is not below 260");
    std::string name = cursor.string(std::min(length, MaxNameLength), "bone name");
    cursor.skip(length - name.size(), "bone name");
    name.resize(std::strlen(name.c_str()));
    return name;
}

} // namespace

Skeleton::Skeleton(const std::string& name, uint32_t option) : Resource(name, option) {}

Skeleton::~Skeleton()
{
    unloadImpl();
}

Bone* Skeleton::createBone(int32_t parentId, const std::string& name, const Quaternion& orientation,
                           const Vector3& position, const Vector3& scale, bool isDummy, bool appended)
{
    std::unique_ptr<Bone> bone;
    try {
        bone = std::make_unique<Bone>(this, int32_t(mBones.size()), parentId, name, orientation, position,
                                      scale, isDummy, appended);
    } catch (const Exception& e) {
        ZELK_LOG_ERROR("%s", e.getMessage().c_str());
        return nullptr;
    }
    Bone* created = bone.get();
    mBones.push_back(std::move(bone));
    mBonesByName.emplace(name, created);
    ++(isDummy ? mDummyCount : mBoneCount);
    if (!mRootBone)
        mRootBone = created;
    return created;
}

void Skeleton::linkBones()
{
    for (const auto& bone : mBones) {
        const int32_t parentId = bone->getParentId();
        if (parentId < 0 || uint32_t(parentId) >= mBones.size())
            continue;
        Bone* parent = mBones[size_t(parentId)].get();
        bone->setParent(parent);
        parent->addChild(bone.get());
    }
}

Bone* Skeleton::getBone(const std::string& name) const
{
    auto found = mBonesByName.find(name);
    return found == mBonesByName.end() ? nullptr : found->second;
}

bool Skeleton::prepareImpl()
{
    std::lock_guard<std::mutex> lock(mPrepareLock);
    return prepareFromFile(
        *this, mStream, "Skeleton::parseSkeletonStream() parse failed",
        [this] {
            unloadImpl();
            return parseSkeletonStream();
        },
        [this] { unloadImpl(); });
}

void Skeleton::unprepareImpl()
{
    mStream.reset();
}

void Skeleton::unloadImpl()
{
    mBonesByName.clear();
    mBones.clear();
    mBoneCount = 0;
    mDummyCount = 0;
    mRootBone = nullptr;
}

bool Skeleton::parseSkeletonStream()
{
    if (!mStream)
        return false;
    if (mStream->size() < 4) {
        ZELK_LOG_ERROR("Error skel file: %s, length: %u", mName.c_str(), unsigned(mStream->size()));
        return false;
    }
    const String bytes = mStream->getAsString();
    ByteCursor cursor(bytes.data(), bytes.size(), mName);
    const uint32_t version = cursor.u32("version");
    if (version < 1 || version > 3) {
        ZELK_LOG_ERROR("Error skel file: %s, version: %d", mName.c_str(), int32_t(version));
        return false;
    }
    const uint64_t recordSize = MinBoneRecordSize + (version == 3 ? 12 : 0);
    const int32_t count = readCount(cursor, recordSize, "bone count");
    mAppendBoneCount = version >= 2 ? cursor.u32("appended bone count") : 0;
    readBones(cursor, version, count, false);
    const int32_t dummies = readCount(cursor, recordSize, "dummy count");
    readBones(cursor, version, dummies, true);
    linkBones();
    if (hasParentLoop())
        cursor.fail("parent index", "a bone is its own ancestor");
    return true;
}

void Skeleton::readBones(ByteCursor& cursor, uint32_t version, int32_t count, bool dummies)
{
    // The appended bones are the last appendBoneCount main bones; a larger count flags none.
    const uint32_t firstAppended = uint32_t(count) - mAppendBoneCount;
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = readName(cursor, version);
        const int32_t parent = cursor.i32("parent index");
        Vector3 position;
        position.x = cursor.f32("position");
        position.y = cursor.f32("position");
        position.z = cursor.f32("position");
        Quaternion rotation;
        rotation.w = cursor.f32("rotation");
        rotation.x = cursor.f32("rotation");
        rotation.y = cursor.f32("rotation");
        rotation.z = cursor.f32("rotation");
        Vector3 scale(1, 1, 1);
        if (version == 3) {
            scale.x = cursor.f32("scale");
            scale.y = cursor.f32("scale");
            scale.z = cursor.f32("scale");
        }
        const bool appended = !dummies && uint32_t(i) >= firstAppended;
        createBone(parent, name, rotation, position, scale, dummies, appended);
    }
}

bool Skeleton::hasParentLoop() const
{
    // A chain longer than the bone count must revisit a bone.
    for (const auto& bone : mBones) {
        size_t steps = 0;
        for (const Bone* at = bone->getParent(); at; at = at->getParent())
            if (++steps > mBones.size())
                return true;
    }
    return false;
}

void Skeleton::setUpperRootBone(const std::string& name)
{
    for (const auto& bone : mBones)
        bone->setUpperBody(false);
    Bone* root = getBone(name);
    if (!root)
        return;
    mUpperRootBoneIndex = root->getIndex();
    std::deque<Bone*> queue{root};
    while (!queue.empty()) {
        Bone* taken = queue.front();
        queue.pop_front();
        taken->setUpperBody(true);
        for (const auto& bone : mBones)
            if (bone->getParent() == taken)
                queue.push_back(bone.get());
    }
}

void Skeleton::setUpperRootParentBone(const std::string& name)
{
    if (Bone* bone = getBone(name))
        mUpperRootParentBoneIndex = bone->getIndex();
}

SkeletonManager::~SkeletonManager() = default;

Resource* SkeletonManager::createImpl(const std::string& name, uint32_t option)
{
    return new Skeleton(name, option);
}

} // namespace ZELK
