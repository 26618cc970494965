#include "Resource/ResourcePackerNames.h"

#include "Util/PathUtil.h"
#include "Util/StringUtil.h"

namespace ZELK {

const Set<String> ArtResourceExtensions{"png",  "jpg",    "bmp",  "tga",  "ico", "mesh",
                                        "anim", "effect", "skin", "skel", "mp3", "mp4"};
const Set<String> PackerSkippedFolders{"tools", "Logic", ".meta", ".svn", ".git", ".vs", ".idea"};
const Set<String> PackerSkippedExtensions{"zip", "rar", "md5"};

String PackerFileExtension(const String& fileName)
{
    const String name = PathUtil::GetPureFilename(fileName, true);
    const size_t dot = name.rfind('.');
    String extension = dot == String::npos ? String() : name.substr(dot + 1);
    StringUtil::ToLowerCase(extension);
    return extension;
}

} // namespace ZELK
