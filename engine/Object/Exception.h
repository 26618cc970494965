#pragma once

// The engine's one exception type, for fatal conditions. Engine code raises it through
// ZELK_EXCEPT / __ZelkThrowException, which reports the error to the host and logs it first, so a
// handler only needs to log getMessage().

#include <cstdint>

#include "Memory/AllocPolicy.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class Exception : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    Exception() = default;
    Exception(const String& message, const String& file, uint32_t line);
    virtual ~Exception() = default;

    virtual const String& getMessage() const { return message_; }
    virtual void setMessage(const String& message);
    virtual const String& getFile() const { return file_; }
    virtual uint32_t getLine() const { return line_; }

private:
    String message_;
    String file_;
    uint32_t line_ = 0;
};

// Reports to the host's error hook, logs at ERROR and throws Exception(message, file, line).
[[noreturn]] void __ZelkThrowException(const String& message, const char* file, uint32_t line);

} // namespace ZELK

#define ZELK_EXCEPT(message) ::ZELK::__ZelkThrowException((message), __FILE__, __LINE__)
