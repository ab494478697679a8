/*
 * Builds the item search request and reads its answer. Filters live in fields set by
 * configureWithDictionary from a search URL's query, by the condition setters and by resetParams.
 * dataForRequest turns those fields into parameters on each send, adding or removing each one. The
 * sort is a numeric code mapped to the service's order text through orderParamMap, and changes to
 * it reach observers through setOrderBy. requestFinished strips line breaks, then yields the
 * answer's own error, the unreadable-answer error, or a result of total, items and categories.
 */
#include "VOXSearchRequest.h"

#include <algorithm>

#include "QDRequestAnswers.h"
#include "Libraries/QDSDK/Classes/Models/QDItemSearch.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"

QD_IMPLEMENT_CLASS(VOXSearchRequest)

namespace {

std::optional<std::string> textOf(const Value& query, std::string_view key) { return query[key].asString(); }

// True only for a text equal to expected, so "1" matches but "01" does not.
bool isText(const Value& query, std::string_view key, std::string_view expected) {
    auto text = textOf(query, key);
    return text && *text == expected;
}

// A price of a search URL: its leading whole number, negatives as 0.
uint32_t priceOf(const std::string& text) {
    // Values at or below 0 give 0, and values above UINT32_MAX are clamped: "-5" gives 0 and
    // "5000000000" gives 4294967295.
    int64_t value = text::leadingInteger(text);
    if (value <= 0) return 0;
    return value > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(value);
}

}  // namespace

// The fields list is added once here, and dataForRequest never touches it; searches are sent as
// GET.
VOXSearchRequest::VOXSearchRequest() : VOXRequest(kMethod) {
    addParam(Value(kFields), "fields");
    setUsePOST(false);
}

// ---------------------------------------------------------------- sort codes

const Dictionary& VOXSearchRequest::orderParamMap() const {
    // The keys are the decimal texts of orderBy codes 0 to 5.
    static const Dictionary map{{"0", Value("popularity")},    {"1", Value("price:asc")},
                                {"2", Value("price:desc")},    {"3", Value("seller_credit")},
                                {"4", Value("volume")},        {"5", Value("list_time")}};
    return map;
}

// A reverse lookup: "price:desc" gives 2, and unknown text gives 0, the same as popularity.
int32_t VOXSearchRequest::orderTypeFromString(const std::string& text) const {
    for (auto& [code, value] : orderParamMap())
        if (value.asString() == text) return int32_t(text::leadingInteger(code));
    return 0;
}

// An orderBy outside 0 to 5 finds no entry and gives nullopt, which makes dataForRequest remove
// order_by.
std::optional<std::string> VOXSearchRequest::orderParamValue() const {
    return orderParamMap().get(std::to_string(orderBy_)).asString();
}

void VOXSearchRequest::setOrderBy(int32_t value) {
    // An unchanged value returns early, so observers see only real changes; orderBy_ is updated
    // before notify, so an observer reading the request sees the new code.
    if (value == orderBy_) return;
    int32_t previous = orderBy_;
    orderBy_ = value;
    orderByObservers_.notify(previous, value);
}

int VOXSearchRequest::addOrderByObserver(OrderByObserver observer) { return orderByObservers_.add(std::move(observer)); }

void VOXSearchRequest::removeOrderByObserver(int token) { orderByObservers_.remove(token); }

// ---------------------------------------------------------------- conditions

std::string VOXSearchRequest::stuffStatusName(int32_t status) {
    static const char* const kNames[] = {"", "second", "new", "unused"};
    // The index is the stuffStatus code: 1 second, 2 new, 3 unused. Code 0 and out-of-range codes
    // give "", which dataForRequest does not send.
    return status >= 0 && status < 4 ? kNames[status] : "";
}

void VOXSearchRequest::setStuffStatusToAll() {
    // Clears all three flags and the code together, so at most one condition is ever set.
    isNew_ = isSecond_ = isUnused_ = false;
    stuffStatus_ = 0;
}

void VOXSearchRequest::setIsNew(bool value) {
    // Setting any condition clears the others first, and false leaves them all cleared:
    // setIsNew(false) after setIsSecond(true) also clears isSecond.
    setStuffStatusToAll();
    isNew_ = value;
    stuffStatus_ = value ? 2 : 0;
}

void VOXSearchRequest::setIsSecond(bool value) {
    setStuffStatusToAll();
    isSecond_ = value;
    stuffStatus_ = value ? 1 : 0;
}

void VOXSearchRequest::setIsUnused(bool value) {
    setStuffStatusToAll();
    isUnused_ = value;
    stuffStatus_ = value ? 3 : 0;
}

// ---------------------------------------------------------------- filters

void VOXSearchRequest::configureWithDictionary(const Value& query) {
    // A missing q leaves the keyword empty, and q is then not sent.
    keyword_ = textOf(query, "q").value_or("");
    // pidvid and ppath are joined with ";": "a" and "b" give "a;b", while "a" alone gives "a;".
    props_ = textOf(query, "pidvid").value_or("") + ";" + textOf(query, "ppath").value_or("");
    isPrepay_ = isText(query, "isprepay", "1");
    categoryId_ = textOf(query, "cat");
    ssid_ = textOf(query, "ssid");
    location_ = textOf(query, "loc");
    // Goes through setIsNew, so the second-hand and unused flags are cleared whether or not isnew
    // is "1".
    setIsNew(isText(query, "isnew", "1"));
    isGlobal_ = isText(query, "global", "1");
    isMZK_ = isText(query, "zk_group", "1");
    isMall_ = isText(query, "tab", "mall");
    productId_ = textOf(query, "pspuid");
    // spuid is used only when pspuid is missing or empty.
    if (!productId_ || productId_->empty()) productId_ = textOf(query, "spuid");
    isQVOnline_ = isText(query, "olu", "yes");
    // Prices change only when their key is present; otherwise the earlier values stay.
    if (auto start = textOf(query, "start_price")) startPrice_ = priceOf(*start);
    if (auto end = textOf(query, "end_price")) endPrice_ = priceOf(*end);
    // The sort text is matched against the order map: "volume" calls setOrderBy(4), which notifies
    // observers, while unknown text leaves orderBy as it was.
    if (auto sort = textOf(query, "sort")) {
        for (auto& [code, value] : orderParamMap())
            if (value.asString() == *sort) {
                setOrderBy(int32_t(text::leadingInteger(code)));
                break;
            }
    }
    auctionTag_ = textOf(query, "auction_tag");
    auto extra = textOf(query, "_extra_parameters");
    // A non-empty value replaces extraParameters with the parsed dictionary, or with a nil value
    // when it does not parse to one. A missing or empty value leaves extraParameters unchanged.
    if (extra && !extra->empty()) {
        auto parsed = JSON::parse(*extra);
        extraParameters_ = parsed && parsed->isDictionary() ? *parsed : Value();
    }
}

void VOXSearchRequest::resetParams() {
    setStuffStatusToAll();
    keyword_ = std::string();
    productId_.reset();
    location_.reset();
    sellerNick_.reset();
    categoryId_.reset();
    ssid_.reset();
    auctionTag_.reset();
    extraParameters_ = Value();
    isMall_ = isPrepay_ = isFreeShipping_ = isAutoPost_ = isQVOnline_ = isCod_ = false;
    startPrice_ = endPrice_ = 0;
    // Back to the first page.
    pageNo_ = 1;
    // Done last and through setOrderBy, so observers are told of a return to code 0, only when the
    // sort differed, and after every other field is already reset.
    setOrderBy(0);
}

void VOXSearchRequest::copyParametersTo(VOXRequest& copy) const {
    // Base parameters are copied first; a copy of another class receives only those.
    VOXRequest::copyParametersTo(copy);
    auto* other = dynamic_cast<VOXSearchRequest*>(&copy);
    if (!other) return;
    other->keyword_ = keyword_;
    other->sellerNick_ = sellerNick_;
    other->productId_ = productId_;
    other->categoryId_ = categoryId_;
    other->location_ = location_;
    other->pageNo_ = pageNo_;
    other->pageSize_ = pageSize_;
    other->isNew_ = isNew_;
    other->isSecond_ = isSecond_;
    other->isUnused_ = isUnused_;
    other->stuffStatus_ = stuffStatus_;
    other->isPrepay_ = isPrepay_;
    other->isMall_ = isMall_;
    other->isFreeShipping_ = isFreeShipping_;
    other->isAutoPost_ = isAutoPost_;
    other->isQVOnline_ = isQVOnline_;
    other->isCod_ = isCod_;
    other->isGlobal_ = isGlobal_;
    other->isMZK_ = isMZK_;
    other->startPrice_ = startPrice_;
    other->endPrice_ = endPrice_;
    other->props_ = props_;
    // Assigned directly, so the copy's orderBy observers are not told; the observers themselves
    // are not copied.
    other->orderBy_ = orderBy_;
    other->ssid_ = ssid_;
    other->auctionTag_ = auctionTag_;
    // The only field copied through deepCopy rather than by assignment.
    other->extraParameters_ = extraParameters_.deepCopy();
}

void VOXSearchRequest::setParamNameValue(bool flag, const std::string& name, const std::optional<std::string>& value) {
    // A parameter is added only when flag is set and the value is present and non-empty; otherwise
    // it is removed, so a filter cleared since the last send does not linger.
    if (flag && value && !value->empty()) addParam(Value(*value), name);
    else removeParam(name);
}

// ---------------------------------------------------------------- sending

Dictionary VOXSearchRequest::dataForRequest() {
    // Boolean filters go out as the text "true".
    const std::string yes = "true";
    setParamNameValue(true, "q", keyword_);
    setParamNameValue(true, "product_id", productId_);
    // Sent only for a positive code that has a name, that is, 1 to 3.
    setParamNameValue(stuffStatus_ > 0, "stuff_status", stuffStatusName(stuffStatus_));
    setParamNameValue(isMall_, "is_mall", yes);
    setParamNameValue(isPrepay_, "is_prepay", yes);
    setParamNameValue(isFreeShipping_, "post_fee", yes);
    setParamNameValue(isQVOnline_, "qv_status", yes);
    setParamNameValue(isCod_, "is_cod", yes);
    // A start price of 0 means no lower bound, so the parameter is removed.
    setParamNameValue(startPrice_ != 0, "start_price", std::to_string(startPrice_));
    setParamNameValue(sendsEndPrice(), "end_price", std::to_string(endPrice_));
    setParamNameValue(true, "location.city", location_);
    // page_no and page_size are always sent, as decimal text.
    setParamNameValue(true, "page_no", std::to_string(pageNo_));
    setParamNameValue(true, "page_size", std::to_string(pageSize_));
    setParamNameValue(true, "order_by", orderParamValue());
    setParamNameValue(true, "nicks", sellerNick_);
    setParamNameValue(true, "cid", categoryId_);
    setParamNameValue(true, "props", props_);
    // Handed to the base last, after every parameter above has been added or removed.
    return VOXRequest::dataForRequest();
}

void VOXSearchRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    // Keeps the request alive through the report callbacks below.
    auto keep = self<VOXSearchRequest>();
    std::string text = request->responseString().value_or(std::string());
    // Line breaks are removed before parsing, and this stripped text, not the raw answer, is
    // stored as the response string.
    text = NSString::stringByReplacingOccurrencesOfString(text, "\n", "");
    text = NSString::stringByReplacingOccurrencesOfString(text, "\r", "");
    setResponseString(text);

    auto parsed = JSON::parse(text);
    // An answer that does not parse becomes a nil value, which the checks below handle.
    Value answer = parsed ? parsed.value() : Value();
    Value errorResponse = answer["error_response"];
    if (!errorResponse.isNil()) {
        // An error_response that is not a dictionary still fails, with an error model built from
        // an empty dictionary.
        setResponseError(QDErrorResponse::modelWithJSON(errorResponse.isDictionary() ? errorResponse : Value::dictionary()));
        reportFailure();
        return;
    }
    Value response = answer["items_search_response"];
    if (!response.isDictionary()) {
        // No JSON, or not the search's answer: a failure, never an empty result.
        setResponseError(QDRequestAnswers::unreadableAnswerError(*request));
        reportFailure();
        return;
    }
    Value search = response["item_search"];
    Dictionary result;
    Value total = response["total_results"];
    // A missing or null total gives "0"; a total of 42 gives "42".
    result.set("total_results", Value(total.isNilOrNull() ? std::string("0") : QDRequestAnswers::decimalText(total)));
    // Items and categories come from nested lists, and objectList wraps each model array as an
    // array value.
    result.set("items", QDRequestAnswers::objectList(QDModel::modelArrayWithJSON<QDWapItem>(search["items"]["item"])));
    result.set("categories", QDRequestAnswers::objectList(
                                 QDModel::modelArrayWithJSON<QDItemCategory>(search["item_categories"]["item_category"])));
    setResponseJSON(Value(std::move(result)));
    reportSuccess();
}
