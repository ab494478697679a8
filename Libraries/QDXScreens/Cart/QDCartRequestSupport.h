// What the cart's request models share: one gateway request at a time per model.
// A model is busy from the moment it sends until its request has reported (the
// request model's own isLoading only begins at the request's start report).
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

namespace QDCartRequestSupport {

// The model is loading, or its last request is still running.
bool isBusy(const QDSDKRequestModel& model, const std::shared_ptr<KAPIRequest>& request);

// A gateway request for the method with the model as delegate and its callbacks wired
// to the model; with a version, the default "v" is replaced by it.
std::shared_ptr<KAPIRequest> makeRequest(QDSDKRequestModel& model, const std::string& method,
                                         const std::string& version = "");

// The decimal text of a number ("" for nil).
std::string textOfNumber(const std::shared_ptr<NSDecimalNumber>& number);

}  // namespace QDCartRequestSupport
