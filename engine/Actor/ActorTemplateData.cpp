#include "Actor/ActorTemplateData.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

#include "Actor/ActorTemplateDataManager.h"
#include "Anim/Skeleton.h"
#include "Log/Log.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {

bool contains(const StringVector& list, const String& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

void appendMissing(StringVector& list, const StringVector& names)
{
    for (const String& name : names)
        if (!contains(list, name))
            list.push_back(name);
}

} // namespace

ActorTemplateData::~ActorTemplateData()
{
    Clear();
}

String ActorTemplateData::BodyPartKey(const String& master, const String& slave, uint32_t lod)
{
    return master + "." + slave + "." + StringUtil::ToString(lod);
}

void ActorTemplateData::Clear()
{
    std::lock_guard<std::mutex> lock(LoadMutex);
    clearUnlocked();
}

void ActorTemplateData::clearUnlocked()
{
    Loaded = false;
    BodyParts.clear();
    Skills.clear();
    OwnBodyParts.clear();
    OwnSkills.clear();
    Extensions.clear();
    Anims.clear();
    OwnAnims.clear();
    Name.clear();
    Template.clear();
    SubActors.clear();
    RootBoneName.clear();
    WoundBone.clear();
    Originalscale = Vector3(1, 1, 1);
    AttackScale = 1.0f;
    SelectedRingSize = 1.0f;
    TextHeight = 0.0f;
    WoundAngle = 25.0f;
    Sound.reset();
}

void ActorTemplateData::resetMergedItems()
{
    BodyParts.clear();
    for (const auto& entry : OwnBodyParts)
        BodyParts.emplace(entry.first, entry.second.get());
    Skills.clear();
    for (const auto& entry : OwnSkills)
        Skills.emplace(entry.first, entry.second.get());
    Anims = OwnAnims;
}

bool ActorTemplateData::LoadActorFile(const String& fileName)
{
    Clear();
    std::lock_guard<std::mutex> lock(LoadMutex);
    mFileName = fileName;
    std::unique_ptr<DataStream> stream(
        FileResourceManager::Instance() ? FileResourceManager::Instance()->openResource(fileName) : nullptr);
    if (!stream) {
        ZELK_LOG_ERROR("ActorTemplateData::LoadActorFile: ActorTemplate file [%s] not found.",
                       fileName.c_str());
        return false;
    }
    String text = stream->getAsString();
    stream.reset();
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> document;
    try {
        document.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        // The message says where the document breaks.
        ZELK_LOG_ERROR("ActorTemplateData::LoadActorFile: [%s] is not well-formed XML: %s", fileName.c_str(),
                       e.what());
        clearUnlocked();
        return false;
    }
    const Node* root = document.first_node();
    if (!root || !root->first_node() || root->first_node()->type() != rapidxml::node_element) {
        ZELK_LOG_ERROR("ActorTemplateData::LoadActorFile: [%s] has no actor template element.",
                       fileName.c_str());
        clearUnlocked();
        return false;
    }
    const bool parsed = ParseActorTemplate(root->first_node());
    resetMergedItems();
    if (!parsed) {
        ZELK_LOG_ERROR("ActorTemplateData::LoadActorFile: Fail to parse file [%s]!", fileName.c_str());
        clearUnlocked();
        return false;
    }
    if (!SubActors.empty()) {
        if (contains(SubActors, fileName)) {
            ZELK_LOG_ERROR("ActorTemplateData::LoadActorFile: [%s] has a same name SubActor!",
                           fileName.c_str());
            clearUnlocked();
            return false;
        }
        if (!loadSubActors())
            ZELK_LOG_ERROR("ActorTemplateData::LoadActorFile: [%s] fail to load SubActor!", fileName.c_str());
    }
    if (!Template.empty()) {
        if (Template == fileName) {
            ZELK_LOG_ERROR("ActorTemplateData::LoadActorFile: [%s] has a same name ParentTemplate!",
                           fileName.c_str());
            clearUnlocked();
            return false;
        }
        if (!loadParentTemplate()) {
            ZELK_LOG_ERROR("ActorTemplateData::LoadActorFile: [%s] fail to load ParentTemplate [%s]!",
                           fileName.c_str(), Template.c_str());
            clearUnlocked();
            return false;
        }
    }
    resolveLods();
    Loaded = true;
    return true;
}

StringVector ActorTemplateData::nestedChain(const StringVector& chain) const
{
    StringVector result = chain;
    result.push_back(Name);
    result.push_back(mFileName);
    return result;
}

ActorTemplateData* ActorTemplateData::nestedTemplate(const String& fileName, const StringVector& chain,
                                                     bool asParent)
{
    ActorTemplateDataManager* cache = ActorTemplateDataManager::Instance();
    std::lock_guard<std::recursive_mutex> lock(cache->getLock());
    if (ActorTemplateData* cached = cache->findCached(fileName)) {
        asParent ? cached->AddTemplateChain(chain) : cached->AddSubActorChain(chain);
        return cached;
    }
    auto loaded = std::make_unique<ActorTemplateData>();
    asParent ? loaded->AddTemplateChain(chain) : loaded->AddSubActorChain(chain);
    if (!loaded->LoadActorFile(fileName))
        return nullptr;
    return cache->insertLoaded(fileName, std::move(loaded));
}

void ActorTemplateData::mergeItems(const ActorTemplateData& other, bool allBodyParts)
{
    for (const auto& entry : other.BodyParts)
        if (allBodyParts || entry.second->MasterName == "gun")
            BodyParts.emplace(entry.first, entry.second);
    for (const auto& entry : other.Skills)
        Skills.emplace(entry.first, entry.second);
    appendMissing(Anims, other.Anims);
}

bool ActorTemplateData::loadSubActors()
{
    if (!ActorTemplateDataManager::Instance())
        return false;
    const StringVector chain = nestedChain(SubActorChain);
    for (const String& sub : StringVector(SubActors)) {
        // A file met again along the chain of sub-actors would load itself without end.
        if (sub.empty() || sub == Name || contains(SubActorChain, sub) || contains(TemplateChain, sub))
            continue;
        if (ActorTemplateData* taken = nestedTemplate(sub, chain, false))
            mergeItems(*taken, true);
    }
    return true;
}

bool ActorTemplateData::loadParentTemplate()
{
    if (!ActorTemplateDataManager::Instance() || Template.empty() || Template == Name ||
        contains(TemplateChain, Template) || contains(SubActorChain, Template))
        return false;
    ActorTemplateData* parent = nestedTemplate(Template, nestedChain(TemplateChain), true);
    if (!parent)
        return false;
    if (!HasSkeleton)
        Skeleton = parent->Skeleton;
    Originalscale = parent->Originalscale;
    AttackScale = parent->AttackScale;
    SelectedRingSize = parent->SelectedRingSize;
    TextHeight = parent->TextHeight;
    IsShowShadow = parent->IsShowShadow;
    WoundBone = parent->WoundBone;
    WoundAngle = parent->WoundAngle;
    Sound = parent->Sound;
    Alpha = parent->Alpha;
    mergeItems(*parent, TemplateType == "all");
    return true;
}

void ActorTemplateData::resolveLods()
{
    for (auto& entry : BodyParts) {
        BodyPart& part = *entry.second;
        part.LodChecked = true;
        part.HasLod1 = part.Lod == 1 || BodyParts.count(BodyPartKey(part.MasterName, part.SlaveName, 1)) != 0;
    }
}

bool ActorTemplateData::DependsOn(const String& fileName) const
{
    return Template == fileName || contains(SubActors, fileName);
}

void ActorTemplateData::GetBodyPartMeshNames(const String& master, const String& slave, uint32_t lod,
                                             StringVector& meshNames, StringVector& staticNames) const
{
    meshNames.clear();
    auto found = BodyParts.find(BodyPartKey(master, slave, lod));
    if (found == BodyParts.end())
        return;
    for (const auto& skin : found->second->Skins)
        meshNames.push_back(skin->MeshName);
    for (const auto& mesh : found->second->StaticMeshes)
        staticNames.push_back(mesh->FileName);
}

void ActorTemplateData::InitRootBone(const ZELK::Skeleton& skeleton)
{
    RootBoneName.clear();
    const Bone* first = skeleton.getBone(0u);
    if (first && !first->getParent())
        RootBoneName = first->getName().c_str();
    if (!RootBoneName.empty())
        RootBonePosition = first->getInitialPosition();
}

void ActorTemplateData::AddTemplateChain(const StringVector& names)
{
    appendMissing(TemplateChain, names);
}

void ActorTemplateData::AddSubActorChain(const StringVector& names)
{
    appendMissing(SubActorChain, names);
}

} // namespace ZELK
