#include "Render/RenderSettings.h"

#include "Render/RenderState.h"

namespace ZELK {

void DeviceCapabilities::parseExtensions(const std::string& text)
{
    auto has = [&text](const char* name) { return text.find(name) != std::string::npos; };
    if (has(GLExtETC1))
        etc1 = true;
    if (has(GLExtATITC) || has(GLExtAMDATC))
        atc = true;
    if (has(GLExtS3TCDxt1) || has(GLExtS3TC) || has(GLExtOESS3TC))
        s3tc = true;
    if (has(GLExtPVRTC))
        pvrtc = true;
    if (has(GLExtHalfFloat)) {
        halfFloat = true;
        if (has(GLExtHalfFloatLinear))
            halfFloatLinear = true;
    }
    if (has("GL_OES_depth24"))
        depth24 = true;
    if (has("GL_OES_depth32"))
        depth32 = true;
    if (has("GL_EXT_disjoint_timer_query"))
        disjointTimerQuery = true;
}

} // namespace ZELK
