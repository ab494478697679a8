/*
 * Sends one payment-service request as an HTTP POST away from the main thread and hands back the
 * answer text or the transport error on the main thread. The asynchronous entry counts the call as
 * in flight, runs the blocking request on a global queue, then returns to the main queue for the
 * completion. The blocking request picks the body by mode: the JSON as it is in stream mode, or
 * else one form field holding the escaped JSON.
 */
#include "SPNetwork.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/RunLoop/DispatchQueue.h"

QD_IMPLEMENT_CLASS(SPNetwork)

std::shared_ptr<SPNetwork> SPNetwork::shareLib() {
    // Built on the first call and kept for the life of the process.
    static const std::shared_ptr<SPNetwork> instance(new SPNetwork());
    return instance;
}

void SPNetwork::requestWithRequestStringURLStringIsStreamComplation(std::string json, std::string url, bool stream,
                                                                    Completion completion) {
    setIsStream(stream);
    ++inFlight_;
    auto self = this->self<SPNetwork>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [self, json = std::move(json), url = std::move(url), stream, completion = std::move(completion)] {
                       std::optional<std::string> answer;
                       std::shared_ptr<NSError> error;
                       self->requestWithRequestDataBackResponseURLStringError(json, &answer, url, &error, stream);
                       dispatch_async(dispatch_get_main_queue(), [self, answer = std::move(answer),
                                                                  error = std::move(error), completion] {
                           if (completion) completion(answer, error);
                           // The count drops only after the completion has run, so a running
                           // completion still counts as in flight.
                           --self->inFlight_;
                       });
                   });
}

bool SPNetwork::requestWithRequestDataBackResponseURLStringError(const std::string& json,
                                                                 std::optional<std::string>* response,
                                                                 const std::string& url,
                                                                 std::shared_ptr<NSError>* error, bool stream) {
    auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(url));
    request->setRequestMethod("POST");
    request->setRedirectIsError(true);  // a call is never sent twice
    request->setTimeOutSeconds(kTimeOutSeconds);
    // Form mode sends "requestData=" followed by the JSON with its reserved characters
    // percent-escaped.
    std::string body = stream ? json : "requestData=" + urlEncode(json);
    request->addRequestHeaderValue("Content-Type", stream ? kStreamContentType : kFormContentType);
    request->setPostBody(Bytes(body.begin(), body.end()));
    request->startSynchronous();
    // On failure the response is left unwritten, so the caller gets no answer text; either
    // out-pointer may be null, and only a given one is written.
    if (auto failure = request->error()) {
        if (error) *error = failure;
        return false;
    }
    if (response) *response = request->responseString();
    return true;
}

std::string SPNetwork::urlEncode(std::string_view text) {
    return NSString::stringByAddingPercentEscapes(text, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}
