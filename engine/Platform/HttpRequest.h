#pragma once

// Synchronous HTTP requests over libcurl, for the places that wait for their answer on a worker
// thread (uploads and their retries, map and template transfers). Every request carries its
// connect and total time-outs, so a stalled server ends the wait.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>
#include <cstdio>
#include <functional>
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
    // When set, the body is streamed from this open file instead (uploadSize bytes, -1 unknown).
    FILE* uploadFile = nullptr;
    int64_t uploadSize = -1;
    long connectTimeoutMs = 10000;
    long timeoutMs = 180000;
    bool followRedirects = false;
    // Refuses any scheme but https, redirects included.
    bool httpsOnly = false;
    // Receives the totals and the bytes so far; a non-zero result aborts the transfer.
    std::function<int(double downloadTotal, double downloaded, double uploadTotal, double uploaded)> progress;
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
