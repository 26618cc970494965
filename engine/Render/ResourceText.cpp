#include "Render/ResourceText.h"

#include <memory>

#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"

namespace ZELK {

void skipUtf8Bom(std::string& text)
{
    if (text.size() > 2 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
}

bool readResourceText(const std::string& name, std::string& text)
{
    FileResourceManager* files = FileResourceManager::Instance();
    if (!files)
        return false;
    std::unique_ptr<DataStream> stream(files->openResource(name.c_str()));
    if (!stream)
        return false;
    text.resize(stream->size());
    text.resize(stream->read(&text[0], text.size()));
    skipUtf8Bom(text);
    return true;
}

} // namespace ZELK
