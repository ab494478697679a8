// Custom events for the usage tracker (class methods only). Only ids from 20001
// up are custom events; a lower id is dropped without a record. The dictionary's
// entries become the record's extra arguments ("key=value" joined by ",").
#pragma once

#include <string>

#include "Platform/Runtime/Value.h"

class QDSExt {
public:
    QDSExt() = delete;

    static constexpr int kFirstCustomEventId = 20001;

    // On the current page.
    static void commitEventArg1Arg2Arg3Args(int eventId, const std::string& arg1, const std::string& arg2,
                                            const std::string& arg3, const Value& args);
    static void commitEvent(int eventId) { commitEventArg1Arg2Arg3Args(eventId, "", "", "", Value()); }
    static void commitEventArg1(int eventId, const std::string& arg1) {
        commitEventArg1Arg2Arg3Args(eventId, arg1, "", "", Value());
    }
    static void commitEventArg1Arg2(int eventId, const std::string& arg1, const std::string& arg2) {
        commitEventArg1Arg2Arg3Args(eventId, arg1, arg2, "", Value());
    }
    static void commitEventArg1Arg2Arg3(int eventId, const std::string& arg1, const std::string& arg2,
                                        const std::string& arg3) {
        commitEventArg1Arg2Arg3Args(eventId, arg1, arg2, arg3, Value());
    }

    // On a given page (named by QDUserTrack::getPageName).
    static void commitOnPageEventIdArg1Arg2Arg3Args(const Value& page, int eventId, const std::string& arg1,
                                                    const std::string& arg2, const std::string& arg3, const Value& args);
    static void commitOnPageEventId(const Value& page, int eventId) {
        commitOnPageEventIdArg1Arg2Arg3Args(page, eventId, "", "", "", Value());
    }
    static void commitOnPageEventIdArg1(const Value& page, int eventId, const std::string& arg1) {
        commitOnPageEventIdArg1Arg2Arg3Args(page, eventId, arg1, "", "", Value());
    }
    static void commitOnPageEventIdArg1Arg2(const Value& page, int eventId, const std::string& arg1,
                                            const std::string& arg2) {
        commitOnPageEventIdArg1Arg2Arg3Args(page, eventId, arg1, arg2, "", Value());
    }
    static void commitOnPageEventIdArg1Arg2Arg3(const Value& page, int eventId, const std::string& arg1,
                                                const std::string& arg2, const std::string& arg3) {
        commitOnPageEventIdArg1Arg2Arg3Args(page, eventId, arg1, arg2, arg3, Value());
    }

    // "key=value" for every entry, in the dictionary's order, joined by ","; "" for none.
    static std::string dictionaryToString(const Value& dictionary);
};
