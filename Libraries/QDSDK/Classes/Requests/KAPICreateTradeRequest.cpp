/*
 * Prepares the create-trade request. The constructor fills buyerIp from the configuration and ua
 * from the device, and fifteen properties are registered, with quantity read-only as its decimal
 * text. anonymous is not registered; setAnonymous() writes "anony" straight into the data.
 * createTradeResult() builds a model of a class looked up by name.
 */
#include "KAPICreateTradeRequest.h"

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Device/DeviceFacts.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(KAPICreateTradeRequest, b) {
    b.property("itemNumId", &KAPICreateTradeRequest::itemNumId, &KAPICreateTradeRequest::setItemNumId);
    b.property("buyerIp", &KAPICreateTradeRequest::buyerIp, &KAPICreateTradeRequest::setBuyerIp);
    b.readonlyProperty("quantity", &KAPICreateTradeRequest::quantityText);
    b.property("wapOrderFrom", &KAPICreateTradeRequest::wapOrderFrom, &KAPICreateTradeRequest::setWapOrderFrom);
    b.property("ua", &KAPICreateTradeRequest::ua, &KAPICreateTradeRequest::setUa);
    b.property("memo", &KAPICreateTradeRequest::memo, &KAPICreateTradeRequest::setMemo);
    b.property("addressId", &KAPICreateTradeRequest::addressId, &KAPICreateTradeRequest::setAddressId);
    b.property("shipping", &KAPICreateTradeRequest::shipping, &KAPICreateTradeRequest::setShipping);
    b.property("autoNameValuePair", &KAPICreateTradeRequest::autoNameValuePair, &KAPICreateTradeRequest::setAutoNameValuePair);
    b.property("codeSubServiceType", &KAPICreateTradeRequest::codeSubServiceType, &KAPICreateTradeRequest::setCodeSubServiceType);
    b.property("skuId", &KAPICreateTradeRequest::skuId, &KAPICreateTradeRequest::setSkuId);
    b.property("swarmProcessState", &KAPICreateTradeRequest::swarmProcessState, &KAPICreateTradeRequest::setSwarmProcessState);
    b.property("swarmKey", &KAPICreateTradeRequest::swarmKey, &KAPICreateTradeRequest::setSwarmKey);
    b.property("wapPromId", &KAPICreateTradeRequest::wapPromId, &KAPICreateTradeRequest::setWapPromId);
    b.property("ttid", &KAPICreateTradeRequest::ttid, &KAPICreateTradeRequest::setTtid);
}

KAPICreateTradeRequest::KAPICreateTradeRequest() : KAPIRequest(kMethod) {
    // Read once at construction, so a later configuration change does not reach this request;
    // setBuyerIp can still replace it.
    buyerIp_ = Configuration::stringForKeyPath("serviceClient.buyerIp");
    // For example, system name "iOS" and version "6.1" give "iOS 6.1".
    ua_ = DeviceFacts::systemName() + " " + DeviceFacts::systemVersion();
}

std::vector<std::string> KAPICreateTradeRequest::requestParamNames() const {
    return {"itemNumId", "buyerIp", "quantity", "wapOrderFrom", "ua", "memo", "addressId", "shipping",
            "autoNameValuePair", "codeSubServiceType", "skuId", "swarmProcessState", "swarmKey", "wapPromId",
            "ttid"};
}

void KAPICreateTradeRequest::setAnonymous(bool value) {
    anonymous_ = value;
    // The entry is written on each call with the new value. It is not in requestParamNames(), so
    // "anony" appears only after setAnonymous has been called at least once; the default false is
    // never sent on its own.
    addParam(Value(value ? "true" : "false"), "anony");
}

std::shared_ptr<QDModel> KAPICreateTradeRequest::createTradeResult() const {
    // Reads the full response JSON on every call; no result is cached.
    return QDModel::modelWithJSON(NSClassFromString("QDCreateTradeResult"), responseJSON());
}
