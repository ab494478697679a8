// The report of one OAuth exchange: the request, the answer's head (none when no
// answer came) and whether the exchange succeeded (status below 400). The fetchers
// pass the body separately; `data` stays empty.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NSHTTPURLResponse;
class OAMutableURLRequest;

class OAServiceTicket : public NSObject {
    QD_CLASS(OAServiceTicket, NSObject)
public:
    OAServiceTicket() = default;
    OAServiceTicket(std::shared_ptr<OAMutableURLRequest> request, std::shared_ptr<NSHTTPURLResponse> response,
                    bool didSucceed)
        : request_(std::move(request)), response_(std::move(response)), didSucceed_(didSucceed) {}

    const std::shared_ptr<OAMutableURLRequest>& request() const { return request_; }
    const std::shared_ptr<NSHTTPURLResponse>& response() const { return response_; }
    const Bytes& data() const { return data_; }
    bool didSucceed() const { return didSucceed_; }
    // data as UTF-8 text; nothing when there is no data or it is no UTF-8.
    std::optional<std::string> body() const;

private:
    std::shared_ptr<OAMutableURLRequest> request_;
    std::shared_ptr<NSHTTPURLResponse> response_;
    Bytes data_;
    bool didSucceed_ = false;
};
