/*
 * Registers itemNumId and v, but only itemNumId is listed as a request parameter. v reaches the
 * server through the envelope, which setV() sets.
 */
#include "KAPIItemDetailRequest.h"

QD_REGISTER_CLASS(KAPIItemDetailRequest, b) {
    b.property("itemNumId", &KAPIItemDetailRequest::itemNumId, &KAPIItemDetailRequest::setItemNumId);
    b.property("v", &KAPIItemDetailRequest::v, &KAPIItemDetailRequest::setV);
}

KAPIItemDetailRequest::KAPIItemDetailRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPIItemDetailRequest::requestParamNames() const { return {"itemNumId"}; }

void KAPIItemDetailRequest::setV(QDText value) {
    v_ = std::move(value);
    addVoxParam(QDDataItem::textValue(v_), "v");
}
