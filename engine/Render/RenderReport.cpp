#include "Render/RenderReport.h"

#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Log/LogConfig.h"

#include <cstdarg>
#include <fstream>
#include <iterator>
#include <string>

namespace ZELK {

void reportErrorWithLogFile(const char* format, ...)
{
    const std::string name = Log::getConfig().fileName;
    std::ifstream in(Log::getLogPath() + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    va_list args;
    va_start(args, format);
    reportErrorV(text.data(), static_cast<int32_t>(text.size()), name.c_str(), format, args);
    va_end(args);
}

} // namespace ZELK
