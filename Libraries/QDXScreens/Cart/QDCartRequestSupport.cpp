#include "QDCartRequestSupport.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Platform/Foundation/NSDecimalNumber.h"

namespace QDCartRequestSupport {

bool isBusy(const QDSDKRequestModel& model, const std::shared_ptr<KAPIRequest>& request) {
    return QDRequestModelSupport::isBusy(model, request);
}

std::shared_ptr<KAPIRequest> makeRequest(QDSDKRequestModel& model, const std::string& method,
                                         const std::string& version) {
    return QDRequestModelSupport::makeGatewayRequest(model, method, version);
}

std::string textOfNumber(const std::shared_ptr<NSDecimalNumber>& number) {
    return number ? number->stringValue() : std::string();
}

}  // namespace QDCartRequestSupport
