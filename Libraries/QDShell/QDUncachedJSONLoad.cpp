/*
 * Loads one small JSON document per model past the URL cache and accepts only a JSON object as its
 * answer.
 */
#include "QDUncachedJSONLoad.h"

#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Model/URLRequestModel.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"

void QDUncachedJSONLoad::start(URLRequestModel& model, const std::string& url) {
    // Cancelling first keeps at most one of this model's loads running.
    if (model.isLoading()) model.cancel();
    auto request = URLRequest::requestWithURLDelegate(url, model.requestDelegate());
    request->setCachePolicy(URLRequestCachePolicyNone);
    request->setCacheExpirationAge(0);
    request->setResponse(URLDataResponse::response());
    request->send();
}

Value QDUncachedJSONLoad::answerObject(const URLRequest& request) {
    auto response = std::dynamic_pointer_cast<URLDataResponse>(request.response());
    if (!response) return {};
    // Bytes that are not a JSON object, or a response of another class, give nil.
    auto document = JSON::parse(response->data());  // UTF-8 only
    return document && document->isDictionary() ? *document : Value();
}
