/*
 * Formats custom events and passes them to the tracker. Ids below kFirstCustomEventId are dropped,
 * and the dictionary is flattened into the record's extra arguments; the shorter header forms fill
 * in empty arguments and an empty dictionary.
 */
#include "QDSExt.h"

#include <vector>

#include "QDUserTrack.h"
#include "Platform/Foundation/NSString.h"

std::string QDSExt::dictionaryToString(const Value& dictionary) {
    if (!dictionary.isDictionary() || !dictionary.dictionaryPtr()) return {};
    std::vector<std::string> parts;
    // A value that is not a string is written through its description.
    for (const auto& [key, value] : *dictionary.dictionaryPtr()) parts.push_back(key + "=" + value.asString().value_or(value.description()));
    return NSString::componentsJoinedByString(parts, ",");
}

void QDSExt::commitEventArg1Arg2Arg3Args(int eventId, const std::string& arg1, const std::string& arg2,
                                         const std::string& arg3, const Value& args) {
    commitOnPageEventIdArg1Arg2Arg3Args(QDUserTrack::currentPage(), eventId, arg1, arg2, arg3, args);
}

void QDSExt::commitOnPageEventIdArg1Arg2Arg3Args(const Value& page, int eventId, const std::string& arg1,
                                                 const std::string& arg2, const std::string& arg3, const Value& args) {
    if (eventId < kFirstCustomEventId) return;
    QDUserTrack::trackPageEventIdArg1Arg2Arg3Args(page, eventId, arg1, arg2, arg3, dictionaryToString(args));
}
