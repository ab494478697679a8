// The payment kit's transport: one HTTPS POST per action, run synchronously on
// the default-priority global queue, its answer handed back on the main queue.
//
// Two body modes: stream mode sends the JSON text itself as
// "application/octet-stream" (the gateway); form mode sends "requestData=" and the
// URL-encoded JSON text as "application/x-www-form-urlencoded;charset=utf-8" (the
// card endpoint). The mode belongs to each request: the one handed over with a
// request is the one its body is built with, however many requests follow it.
//
// The answer is the whole body as text, whatever the HTTP status; only a transport
// failure (no connection, time-out, TLS refusal, a URL that makes no request) is
// an error. The transport never retries, shows nothing and logs nothing: request
// bodies carry pay passwords and codes.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

class SPNetwork : public NSObject {
    QD_CLASS(SPNetwork, NSObject)
public:
    static constexpr double kTimeOutSeconds = 60;
    static constexpr const char* kStreamContentType = "application/octet-stream";
    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded;charset=utf-8";

    // The answer text (nothing when no answer came or its bytes are not text) and
    // the transport error, if any.
    using Completion = std::function<void(const std::optional<std::string>& answer,
                                          const std::shared_ptr<NSError>& error)>;

    // The one instance of the process.
    static std::shared_ptr<SPNetwork> shareLib();

    // Records the mode, hands the exchange to the global queue and returns at once;
    // the completion runs on the main queue, in the order the exchanges finish.
    void requestWithRequestStringURLStringIsStreamComplation(std::string json, std::string url, bool stream,
                                                             Completion completion);
    // The exchange itself, on the calling thread: a POST with the header and body of
    // the mode and a 60-second time-out. Fills the answer and answers YES, or fills
    // the error and answers NO.
    bool requestWithRequestDataBackResponseURLStringError(const std::string& json, std::optional<std::string>* response,
                                                          const std::string& url, std::shared_ptr<NSError>* error,
                                                          bool stream);
    // Every byte of the text's UTF-8 form as "%XX", except letters, digits and "-._~".
    static std::string urlEncode(std::string_view text);

    // The mode of the request handed over last.
    bool isStream() const { return isStream_.load(); }
    void setIsStream(bool stream) { isStream_ = stream; }
    // Requests handed over whose completion has not run yet.
    int requestsInFlight() const { return inFlight_.load(); }

private:
    SPNetwork() = default;

    std::atomic<bool> isStream_{false};
    std::atomic<int> inFlight_{0};
};
