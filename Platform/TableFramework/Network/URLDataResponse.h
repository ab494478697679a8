// A response that keeps the raw bytes of the answer.
#pragma once

#include "Platform/TableFramework/Network/URLResponse.h"

class URLDataResponse : public URLResponse {
    QD_CLASS(URLDataResponse, URLResponse)
public:
    URLDataResponse() = default;
    static std::shared_ptr<URLDataResponse> response() { return std::make_shared<URLDataResponse>(); }

    const Bytes& data() const { return data_; }
    std::shared_ptr<NSError> requestProcessResponseData(URLRequest& request, const Bytes& data) override;

private:
    Bytes data_;
};
