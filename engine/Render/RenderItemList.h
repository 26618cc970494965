#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ZELK {

class AbstractRender;
class Material;

// Runs between the second and the blended items of a list.
class RenderItemListBetween
{
public:
    virtual ~RenderItemListBetween() = default;
    virtual void run() = 0;
};

// The items one render group of a scene draws in a frame, split into kinds as they are added and
// drawn kind by kind at the end of the frame, sorted where a comparator asks for it.
class RenderItemList
{
public:
    using Items = std::vector<AbstractRender*>;
    // True when the first item comes before the second.
    using Comparator = std::function<bool(AbstractRender*, AbstractRender*)>;
    using CustomDraw = std::function<void(Items& opaque, Items& second, Items& blended, Items& duplicate)>;

    RenderItemList(int32_t groupIndex, void* owner, Comparator opaque, Comparator second, Comparator blended);

    // Files the item by its material (asked of the item when none is given); the reference given is
    // consumed. The owner item, when given, decides the render flag and records the list.
    void addItem(AbstractRender* item, AbstractRender* ownerItem, Material* material);
    void clearItems();
    // A custom draw function replaces all default drawing.
    void drawItems(const CustomDraw& custom = nullptr);
    void setBetween(RenderItemListBetween* between) { mBetween = between; }

    const Items& opaque() const { return mOpaque; }
    const Items& blended() const { return mBlended; }
    const Items& second() const { return mSecond; }
    const Items& duplicate() const { return mDuplicate; }
    int32_t getGroupIndex() const { return mGroupIndex; }
    void* getOwner() const { return mOwner; }

    // The larger second sort value first; on a tie, the smaller second mesh sort value.
    static bool defaultBlendedOrder(AbstractRender* a, AbstractRender* b);

private:
    using Handler = std::function<void(Items&)>;
    // Sorts (stably, after taking each item's first sort value from its mesh) and draws, or draws in
    // order when there is no comparator.
    static Handler makeHandler(Comparator comparator, bool fetchMaterials);

    void* mOwner;
    int32_t mGroupIndex;
    Items mOpaque, mBlended, mSecond, mDuplicate, mFifth;
    Comparator mOpaqueOrder, mSecondOrder, mBlendedOrder;
    Handler mOpaqueHandler, mSecondHandler, mBlendedHandler;
    RenderItemListBetween* mBetween = nullptr;
};

} // namespace ZELK
