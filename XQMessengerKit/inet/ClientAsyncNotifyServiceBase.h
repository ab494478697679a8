// The client service that receives the server's notifies, on the main thread,
// with the body decrypted and decompressed.
#pragma once

#include <cstdint>
#include <string>

class ClientAsyncNotifyServiceBase {
public:
    virtual ~ClientAsyncNotifyServiceBase() = default;
    virtual void notifyForParam(uint32_t cmdid, const std::string& param) = 0;
};
