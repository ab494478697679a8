#include "QDRateListRequest.h"

#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(QDRateListRequest, b) {
    b.property("userId", &QDRateListRequest::userId, &QDRateListRequest::setUserId);
    b.property("itemId", &QDRateListRequest::itemId, &QDRateListRequest::setItemId);
    b.property("showContent", &QDRateListRequest::showContent, &QDRateListRequest::setShowContent);
    b.property("page", &QDRateListRequest::page, &QDRateListRequest::setPage);
    b.property("isMore", &QDRateListRequest::isMore, &QDRateListRequest::setIsMore);
}

namespace {

std::string numberText(const std::shared_ptr<NSDecimalNumber>& number) { return number ? number->stringValue() : ""; }

}  // namespace

QDRateListRequest::QDRateListRequest() { setUsePOST(false); }

Dictionary QDRateListRequest::dataForRequest() {
    Dictionary& params = mutableParams();
    params.set("userNumId", Value(numberText(userId_)));
    params.set("auctionNumId", Value(numberText(itemId_)));
    params.set("showContent", Value(showContent_ ? "1" : "0"));
    params.set("currentPage", Value(std::to_string(page_)));
    params.set("isMore", Value(isMore_ ? "1" : "0"));
    params.set("siteId", Value("7"));
    return params;
}

std::string QDRateListRequest::urlForRequest() {
    return Configuration::stringForKeyPath("serviceClient.ratePageURL") + "/detail_rate.htm";
}

std::string QDRateListRequest::jsonPartOfPage(const std::string& text) {
    size_t brace = text.find('{');
    return brace == std::string::npos ? text : text.substr(brace);
}
