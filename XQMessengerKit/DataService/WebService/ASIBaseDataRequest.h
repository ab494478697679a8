// The request base that talks HTTP: it builds the exchange from the address and
// the parameters (the caller's, then the static ones), sends it on the shared
// network queue and hands the answer to the base's answer handling.
//
// GET: the address text directly followed by "key=value" pairs joined by "&",
// values escaped by encodeURL. POST: a form; an image value goes as the JPEG
// part "image.jpg" (image/jpeg), a "sound" value (bytes) as the part "sound"
// without content type, anything else as a field; multipart once a part is
// present, URL-encoded otherwise.
//
// Logs name the address without its query (it carries the token).
#pragma once

#include <memory>
#include <string>

#include "XQMessengerKit/DataService/WebService/ITTBaseDataRequest.h"

class FormDataRequest;
class HTTPRequest;

class ASIBaseDataRequest : public ITTBaseDataRequest {
    QD_CLASS(ASIBaseDataRequest, ITTBaseDataRequest)
public:
    static constexpr double kImageJPEGQuality = 0.82;

    ASIBaseDataRequest() = default;
    ~ASIBaseDataRequest() override;
    ITT_DATA_REQUEST_FACTORIES(ASIBaseDataRequest)

    // The exchange in flight; nil before it and once it has ended.
    const std::shared_ptr<FormDataRequest>& request() const { return request_; }

    void generateRequestWithUrlWithParameters(const std::string& url, const Value& parameters);
    void doRequestWithParams(const Value& parameters) override;
    void cancelRequest() override;

    // The HTTP client's reports (main thread).
    void requestStarted(const std::shared_ptr<HTTPRequest>& request);
    void requestFinished(const std::shared_ptr<HTTPRequest>& request);
    void requestFailed(const std::shared_ptr<HTTPRequest>& request);

private:
    struct ExchangeEnd;
    // The exchange has ended: the request lets go of it, of its delegate and of itself.
    [[nodiscard]] std::shared_ptr<NSObject> endExchange();

    std::shared_ptr<FormDataRequest> request_;
    std::string requestURL_;  // the address sent, for log lines
};
