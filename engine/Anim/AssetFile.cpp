#include "Anim/AssetFile.h"

#include "Log/Log.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Resource/Resource.h"
#include "Util/ByteCursor.h"

namespace ZELK {

bool prepareFromFile(Resource& resource, std::unique_ptr<DataStream>& stream, const char* failure,
                     const std::function<bool()>& parse, const std::function<void()>& cleanup)
{
    FileResourceManager* files = FileResourceManager::Instance();
    stream.reset(files ? files->openResource(resource.getName().c_str()) : nullptr);
    if (!stream) {
        resource.download(resource.getName());
        return false;
    }
    // A file too short for its header is reported by the parse like any other damaged file.
    try {
        return parse();
    } catch (const ByteCursorError& e) {
        cleanup();
        ZELK_LOG_ERROR("%s %s (%s)", failure, resource.getName().c_str(), e.what());
        return false;
    }
}

} // namespace ZELK
