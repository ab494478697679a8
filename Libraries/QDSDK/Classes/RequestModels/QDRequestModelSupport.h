// Small helpers shared by the request models (the older ones here and the screens'
// models above this library).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"

namespace QDRequestModelSupport {

// Detaches a request from its delegate and cancels it without a report (nothing for nullptr).
inline void detachRequest(const std::shared_ptr<VOXRequest>& request) {
    if (!request) return;
    request->setDelegate(nullptr);
    request->cancel();
}

// Makes the model the request's delegate with the model's request callbacks.
inline void attach(QDSDKRequestModel& model, const std::shared_ptr<VOXRequest>& request) {
    request->setDelegate(model.self<NSObject>());
    model.setVOXRequestSelectors(request);
}

// Sends the request with the model as its delegate and the model's request callbacks.
inline void send(QDSDKRequestModel& model, const std::shared_ptr<VOXRequest>& request) {
    attach(model, request);
    request->sendRequest();
}

// The model is loading, or its request is still running. A model's own isLoading only
// begins with the request's start report, which comes on a later turn of the main
// loop; a load asked for in between must not send (or restart) the request.
inline bool isBusy(const QDSDKRequestModel& model, const std::shared_ptr<VOXRequest>& request) {
    return model.isLoading() || (request && request->isRunning());
}

// The parsed answer of a request reported to a model (nil when it is not a service request).
inline Value responseJSONOf(const std::shared_ptr<NSObject>& request) {
    auto service = std::dynamic_pointer_cast<VOXRequest>(request);
    return service ? service->responseJSON() : Value();
}

// A gateway request for the method with the model as delegate and the model's request
// callbacks as its selectors; with a version, the envelope's default "v" is replaced by it.
inline std::shared_ptr<KAPIRequest> makeGatewayRequest(QDSDKRequestModel& model, const std::string& method,
                                                       const std::string& version = "") {
    auto request = KAPIRequest::requestWithMethod(method);
    attach(model, request);
    if (!version.empty()) {
        request->removeVoxParam("v");
        request->addVoxParam(Value(version), "v");
    }
    return request;
}

// Adds a business parameter only when the text is set (an empty text counts as set).
inline void addParamWhenSet(KAPIRequest& request, const std::optional<std::string>& text, const std::string& key) {
    if (text) request.addParam(Value(*text), key);
}

// The four sort codes of a list's sort bar, as decimal texts: "0", the list's second
// code, the price button, "4". For a tap (forSetting NO) the price button toggles: "2"
// while the order is 1 (price rising), else "1". For the marking (forSetting YES) it
// stands for the current order when that is 1 or 2, else "1".
inline std::vector<std::string> sortButtons(const std::string& second, int32_t orderBy, bool forSetting) {
    std::string price;
    if (forSetting) price = orderBy == 1 || orderBy == 2 ? std::to_string(orderBy) : "1";
    else price = orderBy == 1 ? "2" : "1";
    return {"0", second, price, "4"};
}

}  // namespace QDRequestModelSupport
