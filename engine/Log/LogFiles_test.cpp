#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Log/BinLogSink.h"
#include "Log/Log.h"
#include "Log/LogConfig.h"
#include "Object/Root.h"

namespace ZELK {
namespace {

using ::testing::HasSubstr;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string tempFolder()
{
    char path[] = "/tmp/zelklogXXXXXX";
    return std::string(mkdtemp(path)) + "/";
}

TEST(BinLog, RecordMatchesTheHandMadeBytes)
{
    const std::string path = tempFolder() + "bin.log";
    {
        BinLogSink sink(path);
        LogMessage m;
        m.level = LogLevel::Info;
        m.filePath = "C:\\src\\a.cpp";
        m.file = platform::shortFileName(m.filePath);
        m.function = "f";
        m.line = 7;
        m.timestamp = 0x0102030405060708;
        m.message = "not stored";
        sink.receiveLogMessage(m);
    }
    EXPECT_EQ(readFile(path), readFile(MW_TESTDATA_DIR "/Log/testdata/binlog_info_record.bin"));
}

TEST(BinLog, LongStringsAreCutAt65535Bytes)
{
    const std::string path = tempFolder() + "long.log";
    {
        BinLogSink sink(path);
        LogMessage m;
        m.level = LogLevel::Error;
        m.function = std::string(70000, 'x');
        sink.receiveLogMessage(m);
    }
    const std::string bytes = readFile(path);
    // header 8, level 4, empty file 2, function 2 + 65535, empty path 2, line 4, time 8
    ASSERT_EQ(bytes.size(), 8u + 4 + 2 + 2 + 65535 + 2 + 4 + 8);
    EXPECT_EQ(static_cast<unsigned char>(bytes[14]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[15]), 0xFF);
}

TEST(BinLog, RecordsReachTheFileWithoutClosingIt)
{
    const std::string path = tempFolder() + "flush.log";
    BinLogSink sink(path);
    LogMessage m;
    m.level = LogLevel::Info;
    for (unsigned i = 0; i < BinLogSink::kFlushEvery; ++i)
        sink.receiveLogMessage(m);
    const size_t record = 4 + 2 + 2 + 2 + 4 + 8;
    EXPECT_EQ(readFile(path).size(), 8 + BinLogSink::kFlushEvery * record);

    m.level = LogLevel::Fatal;
    sink.receiveLogMessage(m);
    EXPECT_EQ(readFile(path).size(), 8 + (BinLogSink::kFlushEvery + 1) * record);
}

// The log starts once per process, so one test drives the whole start from a configuration file.
TEST(LogInit, ConfigurationFileDrivesTheTextAndBinaryLogs)
{
    const std::string folder = tempFolder();
    std::ofstream(folder + "ZelkLog.cfg") << "LOGFILE=run.log\nTIMESTAMP=false\nLOGLEVEL=INFO\n";
    setenv("QRP_BIN_LOG", (folder + "run.bin").c_str(), 1);
    Log::setLogPath(folder);
    Log::init("ZelkLog.cfg", folder, false);
    unsetenv("QRP_BIN_LOG");
    ASSERT_TRUE(Log::isInitialised());
    EXPECT_EQ(Log::getConfig().name, "Main");
    EXPECT_EQ(Log::getConfig().fileName, "RUN.LOG");

    // A later start, such as the engine root's after the host's, changes nothing.
    Log::init("ZelkLog.cfg", "/elsewhere/", true);
    EXPECT_EQ(Log::getConfig().fileName, "RUN.LOG");

    EXPECT_FALSE(Log::isEnabled(LogLevel::Debug));
    ZELK_LOG_DEBUG("filtered");
    ZELK_LOG_WARNING("disk %s", "low");
    Log::setLuaLinesOff(true);
    ZELK_LOG_INFO("[Lua] script says hi");
    // Sinks read the switches when they format, so the line must be written before switching back.
    Log::flush();
    Log::setLuaLinesOff(false);
    Log::enableAll();

    const std::string text = readFile(folder + "RUN.LOG");
    const std::string rule(100, '-');
    EXPECT_THAT(text, ::testing::MatchesRegex(rule +
                                              "\r\nLOG DATE: [0-9]{2}-[0-9]{2}-[0-9]{4} "
                                              "[0-9]{2}:[0-9]{2}:[0-9]{2} \r\n" +
                                              rule + "\r\n\\(Main\\) \\[WARNING\\]: disk low\r\n"));

    // The binary log has both captured messages, the dropped script line included.
    const std::string bin = readFile(folder + "run.bin");
    ASSERT_GE(bin.size(), 8u);
    EXPECT_EQ(bin.substr(0, 4), "QRPL");
    EXPECT_THAT(bin, HasSubstr("LogFiles_test.cpp"));
    const size_t first = bin.find("LogFiles_test.cpp");
    EXPECT_NE(bin.find("LogFiles_test.cpp", first + 1), std::string::npos);
}

} // namespace
} // namespace ZELK

namespace ZELK {
namespace {

TEST(LogSynchronous, InitEmptiesTheSynchronousLogFolder)
{
    const std::string folder = tempFolder();
    const std::string sync = folder + "synchronous.log";
    ASSERT_EQ(mkdir(sync.c_str(), 0755), 0);
    std::ofstream(sync + "/old.txt") << "stale";
    const std::string logPath = Log::getLogPath();
    {
        Root root;
        root.setWriteablePath(folder);
        Log::initSynchronousLog();
        EXPECT_EQ(Log::getLogFilePath(), folder + Log::getConfig().fileName);
    }
    Log::setLogPath(logPath);
    EXPECT_FALSE(std::ifstream(sync + "/old.txt").good());
    EXPECT_TRUE(std::ifstream(sync).good());
}

} // namespace
} // namespace ZELK
