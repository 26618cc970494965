#include "Render/RenderItemList.h"

#include <algorithm>

#include "Effect/AbstractRender.h"
#include "Model/Mesh.h"
#include "Render/Material.h"

namespace ZELK {

namespace {

float meshSortValue(AbstractRender* item, int index)
{
    Mesh* mesh = item->getMesh();
    return mesh ? mesh->sortValues[index] : 0.0f;
}

} // namespace

RenderItemList::RenderItemList(int32_t groupIndex, void* owner, Comparator opaque, Comparator second,
                               Comparator blended)
    : mOwner(owner), mGroupIndex(groupIndex), mOpaqueOrder(std::move(opaque)),
      mSecondOrder(std::move(second)),
      mBlendedOrder(blended ? std::move(blended) : Comparator(defaultBlendedOrder))
{
    mOpaque.reserve(256);
    mFifth.reserve(256);
    mOpaqueHandler = makeHandler(mOpaqueOrder, false);
    mSecondHandler = makeHandler(mSecondOrder, false);
    mBlendedHandler = makeHandler(mBlendedOrder, true);
}

bool RenderItemList::defaultBlendedOrder(AbstractRender* a, AbstractRender* b)
{
    if (a->sortValues[1] != b->sortValues[1])
        return a->sortValues[1] > b->sortValues[1];
    return meshSortValue(a, 1) < meshSortValue(b, 1);
}

RenderItemList::Handler RenderItemList::makeHandler(Comparator comparator, bool fetchMaterials)
{
    return [comparator, fetchMaterials](Items& items) {
        Items order = items;
        if (comparator) {
            for (AbstractRender* item : order)
                item->sortValues[0] = meshSortValue(item, 0);
            std::stable_sort(order.begin(), order.end(), comparator);
        }
        for (AbstractRender* item : order) {
            if (fetchMaterials)
                if (Material* material = item->getMaterial())
                    material->release();
            item->render();
        }
    };
}

void RenderItemList::addItem(AbstractRender* item, AbstractRender* ownerItem, Material* material)
{
    if (!material)
        material = item->getMaterial();
    if (!material)
        return;
    const Material::KindValues& k = material->kind;
    const uint8_t flag = ownerItem ? ownerItem->renderFlag : item->renderFlag;
    if ((k.byteB == 0 || uint32_t(k.intA) >= 2) && flag && k.byteC)
        mBlended.push_back(item);
    else if (k.byteA) {
        mDuplicate.push_back(item);
        mSecond.push_back(item);
    } else {
        mOpaque.push_back(item);
    }
    (ownerItem ? ownerItem : item)->itemList = this;
    material->release();
}

void RenderItemList::clearItems()
{
    for (Items* items : {&mOpaque, &mBlended, &mSecond, &mDuplicate, &mFifth})
        items->clear();
}

void RenderItemList::drawItems(const CustomDraw& custom)
{
    if (custom) {
        custom(mOpaque, mSecond, mBlended, mDuplicate);
        return;
    }
    if (!mDuplicate.empty())
        mSecondHandler(mDuplicate);
    if (!mOpaque.empty())
        mOpaqueHandler(mOpaque);
    if (!mSecond.empty())
        mSecondHandler(mSecond);
    if (mBetween)
        mBetween->run();
    if (!mBlended.empty())
        mBlendedHandler(mBlended);
}

} // namespace ZELK
