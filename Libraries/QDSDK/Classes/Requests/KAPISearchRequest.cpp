/*
 * Implements two searches of the mobile search site that share one parameter builder and one
 * answer parser. Each constructor clears the inherited params and seeds fixed entries plus a
 * device key. dataForRequest runs setCommonFilterParams, with the full row set for the plain
 * search and a reduced one for smart navigation, and returns params(). On completion, parseAnswer
 * doubles the backslashes and parses JSON. The plain search keeps only displayable listings and
 * fails a first page that announced results but yields none; smart navigation normalizes the
 * "data" object's category lists and hands on the whole answer.
 */
#include "KAPISearchRequest.h"

#include <set>

#include "QDRequestAnswers.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"

QD_IMPLEMENT_CLASS(KAPISearchRequest)
QD_IMPLEMENT_CLASS(KAPISmartNavigationRequest)

namespace {

// deviceKey samples only identifier positions below this bound. With its step of 2, that is at
// most 15 characters.
constexpr size_t kDeviceKeyPositions = 30;

// The decimal text of a numeric id; any other value as it is.
Value idText(const Value& id) {
    // Booleans are excluded explicitly, so true or false is never turned into numeric text. A
    // number such as 42 becomes "42".
    if (id.isNumber() && !id.isBool()) return Value(id.description());
    return id;
}

// Every dictionary entry of a list with a numeric "categoryId" made text; anything but
// a list gives an empty list.
Value normalizedList(const Value& list) {
    Array out;
    // A value that is not a list leaves out empty, so callers always receive a list.
    if (auto& entries = list.arrayPtr()) {
        out.reserve(entries->size());
        for (auto& entry : *entries) {
            // Entries that are not dictionaries are kept unchanged.
            if (!entry.isDictionary()) {
                out.push_back(entry);
                continue;
            }
            // setObjectForKey acts on copy, never on the entry read from list.
            Value copy = entry.copy();
            Value id = copy["categoryId"];
            if (!id.isNil()) copy.setObjectForKey(idText(id), "categoryId");
            out.push_back(std::move(copy));
        }
    }
    return Value(std::move(out));
}

// What a listing cannot be shown without: the whole number that opens its item, a title
// that came as text and is more than blanks, and a price that reads as an amount (a number
// sent for an id or a price is taken as its decimal text).
bool isSearchListing(const Value& entry, const QDWapItem& item) {
    auto id = item.num_iid();
    if (!id || id->isNaN() || !QDDataItem::isDecimalAmount(id->stringValue(), false)) return false;
    // The raw entry's "title" must itself be a string, so a title that arrived as a number is
    // rejected whatever the model holds.
    if (!entry["title"].isString() || !item.title() ||
        NSString::stringByTrimmingWhitespaceAndNewlines(*item.title()).empty())
        return false;
    return item.price() && QDDataItem::isDecimalAmount(*item.price(), true);
}

Value withoutCategories(const Value& list, const std::set<std::string>& ids) {
    Array out;
    // Called only on lists produced by normalizedList, so arrayPtr is non-null here. An entry
    // whose categoryId gives no text is kept.
    for (auto& entry : *list.arrayPtr()) {
        auto id = entry["categoryId"].asString();
        if (!id || !ids.count(*id)) out.push_back(entry);
    }
    return Value(std::move(out));
}

}  // namespace

// ---------------------------------------------------------------- KAPISearchRequest

KAPISearchRequest::KAPISearchRequest() {
    Dictionary& params = mutableParams();
    // The inherited parameters are discarded, so only the entries set here and the rows of each
    // send are present.
    params.clear();
    params.set("_input_charset", Value("utf-8"));
    params.set("ttid", Value(VOX::wapTTID()));
    params.set("vm", Value("nw"));
    // The key is computed once, when the request is built, and not on each send.
    params.set("sid", Value(deviceKey()));
    setPageNo(1);
    setPageSize(10);
    setUsePOST(false);
}

std::string KAPISearchRequest::deviceKey() {
    // A missing identifier gives the empty string, so the key is then just "i".
    std::string identifier = QDSDKShellServices::globalDeviceIdentifier().value_or("");
    std::u16string units = NSString::toUTF16(NSString::stringByReplacingOccurrencesOfString(identifier, "-", ""));
    std::u16string key = u"i";
    // Works in UTF-16 units, so each position is one unit. A 32-unit identifier yields "i" plus 15
    // units (positions 0 to 28), and an 8-unit one yields "i" plus 4.
    for (size_t i = 0; i < units.size() && i < kDeviceKeyPositions; i += 2) key += units[i];
    return NSString::fromUTF16(key);
}

const Dictionary& KAPISearchRequest::orderParamMap() const {
    // Built on first call and shared by every instance.
    static const Dictionary map{{"0", Value("_coefp")},
                                {"1", Value("bid")},
                                {"2", Value("_bid")},
                                {"3", Value("_ratesum")},
                                {"4", Value("_sale")}};
    return map;
}

void KAPISearchRequest::setCommonFilterParams(bool fullSearch) {
    const std::optional<std::string> one = std::string("1");
    // "q" is always added, as a nil Value when there is no keyword.
    addParam(keyword() ? Value(*keyword()) : Value(), "q");
    if (fullSearch) addParam(Value("0"), "forbidPic");
    setParamNameValue(isMall(), "user_type", one);
    setParamNameValue(isPrepay(), "isprepay", one);
    // The opposite condition of "isprepay", so on a full search exactly one of the two conditions
    // holds.
    if (fullSearch) setParamNameValue(!isPrepay(), "_wapprepay", one);
    setParamNameValue(isFreeShipping(), "shipping", std::string("2"));
    setParamNameValue(isAutoPost(), "auto_post", one);
    // The condition is false for a stuffStatus of 0 or below. A status of 2 gives "isnew" "2".
    setParamNameValue(stuffStatus() > 0, "isnew", std::to_string(stuffStatus()));
    setParamNameValue(isGlobal(), "promote", std::string("2097152"));
    if (fullSearch) setParamNameValue(isMZK(), "zk_group", one);
    setParamNameValue(startPrice() != 0, "start_price", std::to_string(startPrice()));
    // "start_price" depends on a non-zero startPrice, but "end_price" depends on sendsEndPrice,
    // not on endPrice itself.
    setParamNameValue(sendsEndPrice(), "end_price", std::to_string(endPrice()));
    setParamNameValue(true, "loc", location());
    // "page" and "n" are always added as decimal text; page 1 of 10 gives "1" and "10".
    addParam(Value(std::to_string(pageNo())), "page");
    addParam(Value(std::to_string(pageSize())), "n");
    setParamNameValue(true, "sort", orderParamValue());
    setParamNameValue(true, "nick", sellerNick());
    setParamNameValue(true, "catmap", categoryId());
    if (fullSearch) setParamNameValue(true, "spuid", productId());
    setParamNameValue(true, "ppath", props());
    setParamNameValue(true, "_catmap", catmap_);
    // Smart navigation stops here. Rows guarded by fullSearch are neither set nor cleared by it.
    if (!fullSearch) return;
    setParamNameValue(true, "search_wap_mall", std::string("false"));
    setParamNameValue(auctionTag() && !auctionTag()->empty(), "auction_tag", auctionTag());
    // Only string values of extraParameters are applied; other values are skipped. Keys from an
    // earlier send are not removed here.
    if (auto& extra = extraParameters().dictionaryPtr()) {
        for (auto& [key, value] : *extra)
            if (value.isString()) setParamNameValue(true, key, value.stringValue());
    }
}

Dictionary KAPISearchRequest::dataForRequest() {
    // Returns params() as it stands after this send's rows have been applied.
    setCommonFilterParams(true);
    return params();
}

std::string KAPISearchRequest::urlForRequest() { return "http://" + VOX::wapSearchHost() + "/search.htm"; }

void KAPISearchRequest::resetParams() {
    // The base reset runs first; _catmap is held only by this class, so it is cleared separately.
    VOXSearchRequest::resetParams();
    catmap_.reset();
}

std::optional<Value> KAPISearchRequest::parseAnswer(const std::shared_ptr<HTTPRequest>& request) {
    // A missing body becomes empty text rather than causing an early return.
    std::string text = request->responseString().value_or(std::string());
    // A backslash sequence such as \n in the body reaches the parsed text as a literal backslash
    // followed by n.
    auto parsed = JSON::parse(NSString::stringByReplacingOccurrencesOfString(text, "\\", "\\\\"));
    // Only a dictionary counts. A parsed array or scalar fails the same way as unparseable text.
    if (parsed && parsed->isDictionary()) return parsed.value();
    setResponseError(QDRequestAnswers::unreadableAnswerError(*request));
    reportFailure();
    return std::nullopt;
}

void KAPISearchRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<KAPISearchRequest>();
    auto answer = parseAnswer(request);
    if (!answer) return;
    Dictionary result;
    Value total = (*answer)["totalResults"];
    // "total_results" is present only when the answer had "totalResults".
    if (!total.isNil()) result.set("total_results", total);
    // An entry that is no listing is left out; a first page that offered entries, or announced
    // results, and has no listing to show is a damaged answer, not an empty result.
    const Value entries = (*answer)["itemsArray"];
    std::vector<std::shared_ptr<QDWapItem>> items;
    size_t offered = 0;
    if (auto& list = entries.arrayPtr()) {
        // offered counts every entry, including non-dictionaries and entries that isSearchListing
        // rejects.
        offered = list->size();
        for (const Value& entry : *list) {
            if (!entry.isDictionary()) continue;
            auto item = QDModel::modelWithJSON<QDWapItem>(entry);
            if (isSearchListing(entry, *item)) items.push_back(std::move(item));
        }
    }
    // For example, an itemsArray of 3 entries that all fail isSearchListing gives offered 3 and no
    // items: that fails on page 1 but gives an empty list on page 2. An itemsArray that is present
    // but not a list also counts as announced.
    const bool announced = offered > 0 || (!entries.isNil() && !entries.isArray()) || total.intValue() > 0;
    // pageNo() <= 1 also treats page 0 as a first page.
    if (items.empty() && announced && pageNo() <= 1) {
        setResponseError(QDRequestAnswers::unreadableAnswerError(*request));
        reportFailure();
        return;
    }
    result.set("items", QDRequestAnswers::objectList(items));
    setResponseJSON(Value(std::move(result)));
    reportSuccess();
}

// ---------------------------------------------------------------- KAPISmartNavigationRequest

KAPISmartNavigationRequest::KAPISmartNavigationRequest() {
    // The base constructor has already seeded params. Clearing them again drops its "vm" entry.
    Dictionary& params = mutableParams();
    params.clear();
    params.set("_input_charset", Value("utf-8"));
    params.set("ttid", Value(VOX::wapTTID()));
    params.set("sid", Value(deviceKey()));
    setPageNo(1);
    setPageSize(10);
    setUsePOST(false);
}

Dictionary KAPISmartNavigationRequest::dataForRequest() {
    setCommonFilterParams(false);
    return params();
}

std::string KAPISmartNavigationRequest::urlForRequest() {
    return "http://" + VOX::wapSearchHost() + "/client/search.do";
}

Value KAPISmartNavigationRequest::normalizedNavigationData(const Value& data) {
    // Keys not rewritten below are carried over from data unchanged.
    Value out = data.copy();
    // Each of the three lists is set even when data lacks it, as an empty list.
    for (const char* key : {"categoryList", "navCatList", "leftCatMapCatetoryList"})
        out.setObjectForKey(normalizedList(data[key]), key);

    Dictionary children;
    std::set<std::string> childIds;
    Value childMap = data["navChidCatMap"];
    if (auto& map = childMap.dictionaryPtr()) {
        // Each child list is normalized and the text ids of its entries are gathered. For example,
        // {"5": [{"categoryId": 12}]} yields childIds {"12"}.
        for (auto& [key, list] : *map) {
            Value normalized = normalizedList(list);
            for (auto& entry : *normalized.arrayPtr())
                if (auto id = entry["categoryId"].asString()) childIds.insert(*id);
            children.set(key, std::move(normalized));
        }
    }
    // "navChidCatMap" is always set, empty when data had none. The filtering runs only when the
    // map had at least one key, and "navCatList" is never filtered.
    bool hasChildren = !children.empty();
    out.setObjectForKey(Value(std::move(children)), "navChidCatMap");
    if (hasChildren) {
        for (const char* key : {"categoryList", "leftCatMapCatetoryList"})
            out.setObjectForKey(withoutCategories(out[key], childIds), key);
    }
    Value navType = out["navType"];
    // navType is converted only when present, so a missing one stays missing.
    if (!navType.isNil()) out.setObjectForKey(idText(navType), "navType");
    return out;
}

void KAPISmartNavigationRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<KAPISmartNavigationRequest>();
    auto answer = parseAnswer(request);
    if (!answer) return;
    Value data = (*answer)["data"];
    // A "data" that is not a dictionary is passed on as it came. Once the answer parsed, it
    // succeeds either way, with no listing check and no empty-page failure.
    if (data.isDictionary()) answer->setObjectForKey(normalizedNavigationData(data), "data");
    setResponseJSON(*answer);
    reportSuccess();
}
