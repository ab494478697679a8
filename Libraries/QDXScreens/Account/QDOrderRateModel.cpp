/*
 * Sends two kinds of gateway request and keeps each one in requests_ until it ends, so that the
 * destructor can detach any still running. Both kinds end through noteEnded, which records the
 * ended request's method in requestingInfo_ and drops the request from requests_ before the base
 * class notifies the delegates. Only a finished getRateInfo replaces rateInfo_.
 */
#include "QDOrderRateModel.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_REGISTER_CLASS(QDOrderRateModel, b) {
    b.readonlyProperty("orderId", &QDOrderRateModel::orderId);
    b.property("rateInfo", &QDOrderRateModel::rateInfo, &QDOrderRateModel::setRateInfo);
    b.readonlyProperty("requestingInfo", &QDOrderRateModel::requestingInfo);
    b.selector("getRateInfo", &QDOrderRateModel::getRateInfo);
}

QDOrderRateModel::~QDOrderRateModel() {
    for (auto& request : requests_) QDRequestModelSupport::detachRequest(request);
}

std::string QDOrderRateModel::requestingMethod() const {
    // A missing or non-text method gives the empty string.
    auto method = requestingInfo_["method"].asString();
    return method.value_or("");
}

void QDOrderRateModel::keep(std::shared_ptr<KAPIRequest> request) {
    requests_.push_back(request);
    request->sendRequest();
}

void QDOrderRateModel::getRateInfo() {
    auto request = QDRequestModelSupport::makeGatewayRequest(*this, kGetRateInfoMethod, "1.0");
    // getRateInfo goes out as GET and the submit as POST.
    request->setUsePOST(false);
    request->addParam(Value(orderId_), "orderId");
    keep(std::move(request));
}

void QDOrderRateModel::doRateWithMainOrderRateInfoSubOrderRateInfo(const std::optional<std::string>& mainOrderRateInfo,
                                                                   const std::optional<std::string>& subOrderRateInfo) {
    auto request = QDRequestModelSupport::makeGatewayRequest(*this, kDoRateMethod, "2.0");
    request->setUsePOST(true);
    request->addParam(Value(orderId_), "orderId");
    QDRequestModelSupport::addParamWhenSet(*request, mainOrderRateInfo, "mainOrderRateInfo");
    QDRequestModelSupport::addParamWhenSet(*request, subOrderRateInfo, "subOrderRateInfo");
    keep(std::move(request));
}

void QDOrderRateModel::noteEnded(const std::shared_ptr<NSObject>& request) {
    std::string method;
    // Only a VOXRequest exposes apiMethod; any other sender records an empty method.
    if (auto service = std::dynamic_pointer_cast<VOXRequest>(request)) method = service->apiMethod().value_or("");
    requestingInfo_ = Value::dictionary({{"method", Value(method)}});
    // Removes by pointer identity; a request that is not in the list leaves it unchanged.
    std::erase_if(requests_, [&](const auto& kept) { return kept == request; });
}

void QDOrderRateModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // Holds the request while noteEnded drops it from requests_, which may be its last owner.
    auto keepAlive = request;
    noteEnded(request);
    // Relies on noteEnded having just set the method, so a finished doRate falls through and
    // leaves rateInfo_ as it was.
    if (requestingMethod() == kGetRateInfoMethod)
        rateInfo_ = QDModel::modelWithJSON<QDOrderRateInfo>(QDRequestModelSupport::responseJSONOf(request));
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDOrderRateModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    auto keepAlive = request;
    noteEnded(request);
    QDSDKRequestModel::requestDidLoadFailed(request);
}
