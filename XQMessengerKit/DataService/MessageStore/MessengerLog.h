// The messaging module's diagnostic log: one line per call on the standard error
// stream. Tests install a sink to read what was logged. Callers never pass
// tokens, passwords or other secrets.
#pragma once

#include <functional>
#include <string>

#include "Platform/Foundation/NSString.h"

class MessengerLog {
public:
    using Sink = std::function<void(const std::string&)>;

    static void log(const std::string& line);
    // A line from a format ("%@" and friends, as NSString::stringWithFormat).
    template <class... Args>
    static void logFormat(std::string_view format, const Args&... args) {
        log(NSString::stringWithFormat(format, args...));
    }
    // Replaces where lines go (nullptr: the standard error stream); answers the previous sink.
    static Sink setSink(Sink sink);
};
