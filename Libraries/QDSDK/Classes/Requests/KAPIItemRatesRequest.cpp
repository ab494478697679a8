/*
 * Builds the item-ratings gateway request. The registration block binds each of its six text
 * parameters to a name, with its getter and setter. The constructor adds the envelope version "v"
 * "1.0". requestParamNames lists the same six names.
 */
#include "KAPIItemRatesRequest.h"

QD_REGISTER_CLASS(KAPIItemRatesRequest, b) {
    b.property("auctionNumId", &KAPIItemRatesRequest::auctionNumId, &KAPIItemRatesRequest::setAuctionNumId);
    b.property("rateType", &KAPIItemRatesRequest::rateType, &KAPIItemRatesRequest::setRateType);
    b.property("hasRateContent", &KAPIItemRatesRequest::hasRateContent, &KAPIItemRatesRequest::setHasRateContent);
    b.property("pageNo", &KAPIItemRatesRequest::pageNo, &KAPIItemRatesRequest::setPageNo);
    b.property("pageSize", &KAPIItemRatesRequest::pageSize, &KAPIItemRatesRequest::setPageSize);
    b.property("orderType", &KAPIItemRatesRequest::orderType, &KAPIItemRatesRequest::setOrderType);
}

KAPIItemRatesRequest::KAPIItemRatesRequest() : KAPIRequest(kMethod) {
    addVoxParam(Value("1.0"), "v");
}

// Delegates to the default constructor first, so the method and the "v" envelope entry are in
// place before the id is stored.
KAPIItemRatesRequest::KAPIItemRatesRequest(QDText auctionNumId) : KAPIItemRatesRequest() {
    auctionNumId_ = std::move(auctionNumId);
}

std::vector<std::string> KAPIItemRatesRequest::requestParamNames() const {
    // The same six names as the registration block above, in the same order.
    return {"auctionNumId", "rateType", "hasRateContent", "pageNo", "pageSize", "orderType"};
}
