#include "Render/RenderStage.h"

#include "Log/CheckError.h"

namespace ZELK {

void RenderStage::setEnable(bool enable)
{
    if (enable == mEnabled)
        return;
    if (!enable) {
        mEnabled = false;
        return;
    }
    ZELK_CHECK_TEXT(initialize(), "initialize()", );
    mEnabled = true;
}

} // namespace ZELK
