#include "Object/Exception.h"

#include "Log/ErrorReport.h"
#include "Log/Log.h"

namespace ZELK {

namespace {
const char* const kBanner = "ENGINE_EXCEPTION----------------\n\tZelkException()\n\t%s\n\tat %s:%u";
}

Exception::Exception(const String& message, const String& file, uint32_t line)
    : message_(message), file_(file), line_(line)
{
}

void Exception::setMessage(const String& message)
{
    if (&message != &message_)
        message_ = message;
}

void __ZelkThrowException(const String& message, const char* file, uint32_t line)
{
    const char* fileText = file ? file : "";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    reportError(kBanner, message.c_str(), fileText, line);
    Log::capture(fileText, static_cast<int>(line), "ZELK::__ZelkThrowException", LogLevel::Error, kBanner,
                 message.c_str(), fileText, line);
#pragma GCC diagnostic pop
    throw Exception(message, String(fileText), line);
}

} // namespace ZELK
