#pragma once

// Crash dumps. Once installed, a fatal signal (SEGV, BUS, FPE, ILL, ABRT) anywhere in the process
// writes a dump file with the signal, the faulting address, a backtrace and the memory map into
// the dump folder, starts the crash reporter (when one is set) with the dump's path and a few facts
// about the crash, prunes old dumps and lets the process end by the signal.
//
// Dump file names: the program name, "_YYYYMMDD_hhmmss" in local time and ".dmp".

#include <string>
#include <vector>

class MiniDumpCreator
{
public:
    // Returns 1 on success, 0 on failure (nothing installed). Null texts take their defaults: the
    // program file's name, and the temporary folder with the program name. keepDays -1 never
    // prunes; 0 removes every earlier dump of the program; n removes dumps older than n days.
    // The reporter is a program found on the search path; its arguments are split at blanks. The
    // module list is accepted for callers that name modules: the memory map lists every module.
    static int Install(const char* programName, const char* dumpFolder, const char* reporter,
                       const char* reporterArgs, const char* const* modules, int moduleCount, int keepDays);

    // 1 when the crash handler is the one in place for SIGSEGV.
    static int IsInstalled();

    // The date part of a dump name for the local time t: "_YYYYMMDD_hhmmss.dmp".
    static std::string DatePart(long long t);

    // Prunes the dumps of programName in folder as a crash at now (local seconds) would, keeping
    // the file named keep.
    static void Prune(const std::string& folder, const std::string& programName, const std::string& keep,
                      long long now, int keepDays);
};
