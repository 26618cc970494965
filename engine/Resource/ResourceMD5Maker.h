#pragma once

// Turns a game folder into what the platform publishes: one zip archive with the game's files and
// a checksum list "checksums.md5" inside it, the game's resource list "game_res_config.txt" (with
// a copy under the game's "tools" folder) and an index of the terrain files. The publishing
// pipeline uploads art resources one by one to the platform's file service instead of packing
// them; the plain pipeline packs everything. One job runs per process at a time; other threads
// poll its progress (0 to 100). A job that fails (a list that cannot be written, a file that
// cannot be added, an upload that stays failed) never reaches 100: it ends in the failed state,
// leaves no archive path behind and says why in the log.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>

namespace ZELK {

class ResourceMD5Maker
{
public:
    // Filled by the editor's publishing worker, read by runUploadJob.
    struct UploadJob
    {
        String gameName;
        String folder;
        String outputFolder; // empty: the game root
        String objectPrefix;
        String authorization;
        String serviceUrl;
        String genUrlsPath;
        String query;      // filled from signingKey when empty
        String signingKey; // empty: no signed query
        int32_t toolsConfigIndex = 1;
        bool uploadEnabled = true;
        bool useToolsConfig1 = false;
    };

    // Results of packGameFolder.
    enum PackResult
    {
        PACK_OK = 0,
        PACK_BUSY = 1,
        PACK_STOPPED = 2,
        PACK_OUTPUT_IS_ROOT = 3,
        PACK_ARCHIVE_FAILED = 4, // the archive or its checksum list could not be written
        PACK_NOTHING = 5,
    };

    // Pipelines. The unsigned argument is accepted and ignored.
    static void processGameFolder(const String& folder, const String& gameName, uint32_t,
                                  const String& outputFolder, bool uploadEnabled);
    static int packGameFolder(const String& folder, const String& gameName, uint32_t,
                              const String& outputFolder);

    // Polling, from any thread.
    static float getProgress();
    static bool isPacking();
    // True when the last job ended in failure; cleared when a job begins.
    static bool hasFailed();
    static void cancelJob();
    static String getLastZipPath();
    static String getLastZipMD5();
    static uint32_t getPackedFileCount();
    static void clearLastZip();

    static void setProgress(float value, float scale);
    static String getFileMD5(const String& path);

    // Steps of the pipelines; each false result has put the job in the failed state.
    static bool addFileToZip(const String& path);
    static bool writeChecksums(const StringVector& paths);
    static bool writeGameResConfig();
    static bool writeTerrainFileList(StringVector& paths, bool appendSelf);
    static bool finishPacking(const String& zipPath);
    // Unpacks the logic archive named by "Logic/logic_version" into the game root. The name is
    // trimmed and must be a plain file name; entries that would land outside the root are refused.
    // The "Logic" folder is kept.
    static bool checkLogicVersionFiles();
    static void loadToolsResConfig();
    static String getToolsResConfigPath(int index);
    static void loadNonDynamicFolders();
    static bool isNonDynamicPath(const String& path);
    static void collectGameFiles(StringVector& out);

    // Upload of art resources to the platform's file service.
    static bool processAllArtResource(const StringVector& paths, const StringVector& keys);
    static bool getArtFileInfo(const String& path, String& md5, String& relName);
    static String getObjectName(const String& md5);
    static bool uploadArtFile(const String& path);
    // 0 uploaded and verified, 1 already there, 2 upload refused or unverified, 3 file unreadable,
    // 4 gen-urls status, 5 stopped, 6 gen-urls answer not JSON, 7 answer lacks the addresses,
    // 8 uploads disabled.
    static int uploadArtFileSync(const String& path, const String& body, const String& md5);
    static void recordUploaded(const String& relName, const String& value);
    static void recordUploadFailed(const String& path, const String& value);
    static String makeSignedQuery(const String& key);
    static void runUploadJob(UploadJob job);
    static void setGenUrlsUrl(bool useToolsConfig1, const String& url);
    static void setGenUrlsUrl(const String& url);

private:
    struct State;
    static State& state();

    static bool beginJob();
    static void endJob();
    static bool failJob(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void settleFailedUploads();
    static String relativeName(const String& path);
};

} // namespace ZELK
