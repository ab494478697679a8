// Records a crash as a usage trace. turnOn installs handlers for the abort,
// illegal-instruction, segmentation-fault, floating-point and bus-error signals
// and for uncaught C++ exceptions, and ignores broken pipes (sockets and the HTTP
// client report them as errors instead).
//
// A handler may not allocate or take locks: it writes a small crash record
// (signal or exception reason, current page name, time) with write(2) into a file
// beside the trace files, then restores the default handling and lets the signal
// end the process. The tracker's next start turns that record into event 1
// ("Signal %d was raised." or the exception's reason), so the crash is kept even
// though the records in memory are lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QDSCrashHandler {
public:
    QDSCrashHandler() = delete;

    static constexpr const char* kCrashRecordFileName = "usertrack.crash";
    static constexpr int kCrashEventId = 1;

    static void turnOn();
    // Records event 1 on the current page: arg1 the current page name, arg3 the text.
    static void logException(const std::string& reason);

    // ---- used by the tracker
    // The current page name as the crash record will carry it (kept in a fixed buffer;
    // longer names are cut at a character boundary).
    static void noteCurrentPageName(const std::string& pageName);
    // Library/usertrack.crash of the current home.
    static std::string crashRecordPath();
    // Where the handlers write the record; the tracker sets it when a launch starts.
    static void setCrashRecordPath(const std::string& path);
    struct CrashRecord {
        std::string pageName;
        std::string reason;
        double time = 0;  // seconds since 1970 when the crash happened (0 when unknown)
    };
    // Reads and removes the crash record at a path; nothing when there is none or it
    // is not a crash record (a damaged one is reported on the console and removed).
    static std::optional<CrashRecord> takeCrashRecord(const std::string& path);

    // The record text for a signal.
    static std::string signalReason(int signal);
};
