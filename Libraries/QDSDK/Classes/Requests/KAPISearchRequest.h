// The keyword and filter search of the mobile search site: an unsigned GET of
// "http://<search host>/search.htm" whose query is built from the filters of
// VOXSearchRequest. The answer becomes responseJSON = {"total_results" (the answer's
// "totalResults", when it has one), "items" (QDWapItems of "itemsArray")}.
//
// Before parsing every backslash of the answer is doubled, so an escape sequence in a
// text reaches the items as the literal characters the pages expect. An answer that
// does not parse into an object is a failure with a QDErrorResponse (code "JSON"),
// never an empty list.
//
// The parameters live in params() and are edited in place on each send: a parameter
// that no row of the current send touches (a key of an earlier extraParameters) stays.
#pragma once

#include <optional>
#include <string>

#include "VOXSearchRequest.h"

class KAPISearchRequest : public VOXSearchRequest {
    QD_CLASS(KAPISearchRequest, VOXSearchRequest)
public:
    // "_input_charset" "utf-8", "ttid", "vm" "nw", "sid" (the device key); page 1 of 10; GET.
    KAPISearchRequest();

    // "i" followed by the characters at the even positions below 30 of the device
    // identifier without its "-" (16 characters for a 40-character identifier).
    static std::string deviceKey();

    // Codes 0 to 4: "_coefp", "bid", "_bid", "_ratesum", "_sale".
    const Dictionary& orderParamMap() const override;
    // The filters into params() (in place), which it answers unsigned.
    Dictionary dataForRequest() override;
    std::string urlForRequest() override;
    void requestFinished(const std::shared_ptr<HTTPRequest>& request) override;
    // The base's reset, then _catmap nil.
    void resetParams() override;

    const std::optional<std::string>& _catmap() const { return catmap_; }
    void set_catmap(std::optional<std::string> value) { catmap_ = std::move(value); }

protected:
    // Parses the answer after doubling its backslashes; nullopt (after reporting the
    // failure) when it is not a JSON object.
    std::optional<Value> parseAnswer(const std::shared_ptr<HTTPRequest>& request);
    // The rows both search requests send, in the search's order.
    void setCommonFilterParams(bool smartNavigation);

private:
    std::optional<std::string> catmap_;
};

// The search with category navigation: "http://<search host>/client/search.do" with a
// smaller set of parameters (no "vm", "forbidPic", "_wapprepay", "zk_group", "spuid",
// "search_wap_mall", "auction_tag" or extra parameters). The answer's "data" object is
// cleaned before it is handed on: numeric "categoryId"s and "navType" become texts, the
// lists "categoryList", "navCatList", "leftCatMapCatetoryList" and the map
// "navChidCatMap" are always present, and a category listed as a child in
// "navChidCatMap" is removed from "categoryList" and "leftCatMapCatetoryList".
// responseJSON is the whole answer.
class KAPISmartNavigationRequest : public KAPISearchRequest {
    QD_CLASS(KAPISmartNavigationRequest, KAPISearchRequest)
public:
    KAPISmartNavigationRequest();

    Dictionary dataForRequest() override;
    std::string urlForRequest() override;
    void requestFinished(const std::shared_ptr<HTTPRequest>& request) override;

    // The cleaning of the answer's "data" object described above.
    static Value normalizedNavigationData(const Value& data);
};
