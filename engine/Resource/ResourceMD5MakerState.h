#pragma once

// The module state of the packing and upload pipelines, shared by their two source files.

#include "Platform/libzippp.h"
#include "Resource/ResourceMD5Maker.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace ZELK {

// One per distinct MD5 text of an upload call. Shared with the transfer chains working on it, so
// a chain that outlives its call (after a stop) still has its record.
struct UploadRecord
{
    String key;
    String url;
    String accessUrl;
    String objectName;
    String localPath;
    std::atomic<bool> done{false};
};

// The transfer chains of one upload call. Each job has its own, so a chain still running from a
// stopped job never counts against the next one.
struct UploadBatch
{
    std::atomic<int> pending{0};
};

struct ResourceMD5Maker::State
{
    String rootPath;
    std::atomic<bool> busy{false};
    std::atomic<bool> cancel{false};
    std::atomic<bool> failed{false};
    bool uploadEnabled = false;
    std::atomic<float> progress{0.0f};
    std::atomic<uint32_t> fileCount{0};
    std::unique_ptr<libzippp::ZipArchive> zip;
    String lastZipPath;
    bool useToolsConfig1 = false;
    int toolsConfigIndex = 1;
    std::map<String, String> gameResConfig;
    std::map<String, String> toolsResConfig;
    std::set<String> knownObjects;
    std::set<String> zippedFiles;
    std::map<String, std::set<String>> failedUploads;
    std::set<String> nonDynamicFolders;

    std::mutex zipLock;
    std::mutex zippedLock;
    std::mutex configLock;
    std::mutex failedLock;
    std::mutex resultLock; // lastZipPath, read by pollers

    // Upload.
    String objectPrefix;
    String authorization;
    String genUrlsUrl;
    std::shared_ptr<UploadBatch> batch = std::make_shared<UploadBatch>();
    std::map<String, std::shared_ptr<UploadRecord>> uploadRecords;
    StringVector uploadKeys;
};

} // namespace ZELK
