/*
 * Builds the rating-page GET. The constructor clears the inherited parameters, dataForRequest
 * writes the six parameters into them on every send, urlForRequest appends the page name to the
 * configured base, and requestFinished parses from the first brace and reports success or failure.
 */
#include "QDRateListRequest.h"

#include "QDRequestAnswers.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(QDRateListRequest, b) {
    b.property("userId", &QDRateListRequest::userId, &QDRateListRequest::setUserId);
    b.property("itemId", &QDRateListRequest::itemId, &QDRateListRequest::setItemId);
    b.property("showContent", &QDRateListRequest::showContent, &QDRateListRequest::setShowContent);
    b.property("page", &QDRateListRequest::page, &QDRateListRequest::setPage);
    b.property("isMore", &QDRateListRequest::isMore, &QDRateListRequest::setIsMore);
}

namespace {

// A missing number becomes "", so its parameter is still sent, but empty.
std::string numberText(const std::shared_ptr<NSDecimalNumber>& number) { return number ? number->stringValue() : ""; }

}  // namespace

QDRateListRequest::QDRateListRequest() {
    mutableParams().clear();
    setUsePOST(false);
}

Dictionary QDRateListRequest::dataForRequest() {
    Dictionary& params = mutableParams();
    params.set("userNumId", Value(numberText(userId_)));
    params.set("auctionNumId", Value(numberText(itemId_)));
    // Booleans go out as "1" or "0"; the defaults give showContent "1" and isMore "0".
    params.set("showContent", Value(showContent_ ? "1" : "0"));
    // page_ defaults to 0, so currentPage is "0" unless setPage is called; a page of 3 gives "3".
    params.set("currentPage", Value(std::to_string(page_)));
    params.set("isMore", Value(isMore_ ? "1" : "0"));
    params.set("siteId", Value("7"));
    return params;
}

std::string QDRateListRequest::urlForRequest() {
    return Configuration::stringForKeyPath("serviceClient.ratePageURL") + "/detail_rate.htm";
}

std::string QDRateListRequest::jsonPartOfPage(const std::string& text) {
    // For the text `x = {"a":1}` only `{"a":1}` is parsed; a text with no brace is parsed as it
    // is.
    size_t brace = text.find('{');
    return brace == std::string::npos ? text : text.substr(brace);
}

void QDRateListRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<QDRateListRequest>();
    auto parsed = JSON::parse(jsonPartOfPage(request->responseString().value_or(std::string())));
    if (!parsed) {
        setResponseError(QDRequestAnswers::unreadableAnswerError(*request));
        reportFailure();
        return;
    }
    setResponseJSON(parsed.value());
    reportSuccess();
}
