// The usage-tracking records written so far in a test's home, read back from both trace
// files (the buffer is flushed first). Header only (include "Support/UserTrack/TrackedRecords.h");
// split a record with trace_test::fields.
#pragma once

#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/UserTrack/TraceFileReader.h"
#include "Platform/Storage/NSBundle.h"

inline std::vector<std::string> trackedRecords(const std::string& homePath) {
    QDUserTrack::addTraceFlushCache(Bytes(), true);
    auto path = NSBundle::mainBundle()->pathForResourceOfType(QDUserTrack::kDictionaryResource,
                                                               QDUserTrack::kDictionaryResourceType);
    Bytes dictionary = path ? trace_test::readFile(*path) : Bytes();
    std::vector<std::string> records;
    for (const char* name : {"/Library/usertrack", "/Library/usertrack.back"}) {
        auto more = trace_test::recordsOf(trace_test::parseChunks(trace_test::readFile(homePath + name), dictionary));
        records.insert(records.end(), more.begin(), more.end());
    }
    return records;
}
