#pragma once

// The client's HTTP requests that need no answer on the main thread.

#include <cstddef>
#include <string>
#include <vector>

namespace QUARRIN {

class ClientHttpRequest
{
public:
    // Posts the report's top-level members as the fields of a multipart form, with a part "file"
    // holding the file data when size is above 0, on the engine's default worker thread; nothing
    // waits for the reply. Main thread.
    static void asyncReportError(int32_t kind, const std::string& url, const std::string& report,
                                 const char* fileData, size_t fileSize, const char* fileName,
                                 const std::vector<std::string>& headers);
};

} // namespace QUARRIN
