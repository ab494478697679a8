#include "QDCartRequestSupport.h"

#include "Platform/Foundation/NSDecimalNumber.h"

namespace QDCartRequestSupport {

bool isBusy(const QDSDKRequestModel& model, const std::shared_ptr<KAPIRequest>& request) {
    return model.isLoading() || (request && request->isRunning());
}

std::shared_ptr<KAPIRequest> makeRequest(QDSDKRequestModel& model, const std::string& method,
                                         const std::string& version) {
    auto request = KAPIRequest::requestWithMethod(method);
    model.setVOXRequestSelectors(request);
    request->setDelegate(model.self<NSObject>());
    if (!version.empty()) {
        request->removeVoxParam("v");
        request->addVoxParam(Value(version), "v");
    }
    return request;
}

std::string textOfNumber(const std::shared_ptr<NSDecimalNumber>& number) {
    return number ? number->stringValue() : std::string();
}

}  // namespace QDCartRequestSupport
