// What the client learnt about a received file before its message could be
// completed: the address shown in the message, the preview address, the size and
// the play time of a voice file. A plain record.
#pragma once

#include <string>

#include "Platform/Runtime/NSObject.h"

class DownFileInfoCache : public NSObject {
    QD_CLASS(DownFileInfoCache, NSObject)
public:
    std::string strContent;
    std::string strPreViewUrl;
    Value numFileSize;
    Value numDuation;
};
