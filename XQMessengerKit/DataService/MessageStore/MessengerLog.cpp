/*
 * Routes each log line to the installed sink or, with none, to standard error, under one mutex
 * shared with sink replacement.
 */
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
MessengerLog::Sink& currentSink() {
    static MessengerLog::Sink sink;
    return sink;
}
}  // namespace

void MessengerLog::log(const std::string& line) {
    // The lock is held while the sink runs, so a sink must not call log or setSink.
    std::lock_guard lock(sinkMutex());
    if (auto& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

MessengerLog::Sink MessengerLog::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    std::swap(currentSink(), sink);
    return sink;
}
