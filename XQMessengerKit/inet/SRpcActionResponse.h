// One call in flight: waiting for its response in the pending calls, or for a
// login in the offline call queue. Always held through a shared pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "XQMessengerKit/inet/AsyncCallbackBase.h"
#include "XQMessengerKit/inet/inetcore/WaitObject.h"

struct SRpcActionResponse {
    int calltype = 0;  // 0: asynchronous call (the only kind queued)
    uint32_t seqid = 0;
    uint32_t cmdid = 0;
    std::string reqparam;   // the request body as the caller gave it
    double starttime = 0;   // clock seconds
    uint32_t timeout = 0;   // seconds
    std::shared_ptr<AsyncCallbackBase> callback;  // asynchronous calls; retained for the call's life
    std::shared_ptr<WaitObject> waitobj;          // synchronous calls
    int errcode = 0;        // 0 or a call error
    std::string rspdata;    // response body for a synchronous caller
};

using SRpcActionResponsePtr = std::shared_ptr<SRpcActionResponse>;
