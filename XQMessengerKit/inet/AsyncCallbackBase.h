// What the callback object of an asynchronous call answers. Both operations run
// on the main thread. Bodies are byte strings: the request as the caller gave it
// (before compression and encryption) and the decrypted, decompressed response.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Runtime/NSError.h"

class AsyncCallbackBase {
public:
    virtual ~AsyncCallbackBase() = default;
    virtual void responseSuccessForReqParamForRspData(uint32_t cmdid, const std::string& reqParam,
                                                      const std::string& rspData) = 0;
    // The error has the empty domain and the call error as its code (-1, -2, -3, -4).
    virtual void responseFailForReqParamForError(uint32_t cmdid, const std::string& reqParam,
                                                 const std::shared_ptr<NSError>& error) {}
};
