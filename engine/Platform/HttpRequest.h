#pragma once

// Synchronous HTTP requests over libcurl, for the few places that wait for their answer on a
// worker thread (uploads and their retries). Every request carries its connect and total
// time-outs, so a stalled server ends the wait.

#include "Memory/MemoryAllocatorConfig.h"

#include <map>
#include <vector>

namespace ZELK::http {

struct Request
{
    String method = "GET";
    String url;
    // Whole header lines, "Name: value".
    std::vector<String> headers;
    String body;
    long connectTimeoutMs = 10000;
    long timeoutMs = 180000;
};

struct Response
{
    long status = 0; // 0 when no answer was received
    int error = 0;   // libcurl's result code
    String errorText;
    String body;
    std::map<String, String> headers;

    // A header's value looked up without regard to case; empty when absent.
    String header(const String& name) const;
};

Response perform(const Request& request);

} // namespace ZELK::http
