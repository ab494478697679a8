// Small helpers of the older request models.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"

namespace QDRequestModelSupport {

// Detaches a request from its delegate and cancels it without a report (nothing for nullptr).
inline void detachRequest(const std::shared_ptr<VOXRequest>& request) {
    if (!request) return;
    request->setDelegate(nullptr);
    request->cancel();
}

// Sends the request with the model as its delegate and the model's request callbacks.
inline void send(QDSDKRequestModel& model, const std::shared_ptr<VOXRequest>& request) {
    request->setDelegate(model.self<NSObject>());
    model.setVOXRequestSelectors(request);
    request->sendRequest();
}

// Whether the model's request is under way: from the send on, before the request reports
// its start as well as after. A model's load:more: does nothing while this is YES.
inline bool isBusy(const QDSDKRequestModel& model, const std::shared_ptr<VOXRequest>& request) {
    return model.isLoading() || (request && request->isRunning());
}

}  // namespace QDRequestModelSupport
