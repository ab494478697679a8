// Item searches: the open-platform search with its filter state, the search site's
// search and smart navigation, and a shop's items over the gateway, against the
// loopback server.
#include "RequestsTestSupport.h"

#include <functional>
#include <map>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDItemSearch.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/Requests/KAPISearchRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopItemsRequest.h"
#include "Libraries/QDSDK/Classes/Requests/VOXSearchRequest.h"
#include "Platform/Foundation/NSURL.h"

using namespace requests_test;

namespace {

using Params = std::map<std::string, std::string>;
// Sentinel for an expected value that means the key must not be sent at all. It is compared with
// ==, so any expected value with this exact text is read as absence and not as a real value.
constexpr const char* kAbsent = "<absent>";

// Every expected entry must be sent with that value, or not at all for kAbsent.
void expectParams(const Params& sent, const Params& expected) {
    // Only keys listed in expected are checked, so a case can leave every other query item
    // unchecked. The trace names the key when a check fails.
    for (auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        if (value == kAbsent) {
            EXPECT_EQ(sent.count(key), 0u);
        } else {
            // An ASSERT here returns from expectParams only, not from the test. A missing key
            // therefore skips the rest of this case's keys, while the calling loop goes on to the
            // next case.
            ASSERT_EQ(sent.count(key), 1u);
            EXPECT_EQ(sent.at(key), value);
        }
    }
}

// Turns each element of the answer's "items" array into a QDWapItem through objectAs, in the order
// of the array, so that tests can index listings as they were returned.
std::vector<std::shared_ptr<QDWapItem>> itemsOf(const Value& result) {
    std::vector<std::shared_ptr<QDWapItem>> items;
    for (auto& v : *result["items"].arrayPtr()) items.push_back(v.objectAs<QDWapItem>());
    return items;
}

// Fixture for every test below. It adds default routes so that a request whose answer the test
// ignores still reports and lets run() end.
class SearchRequests : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        // Each of the four endpoints gets an answer that is valid but empty. This is what each
        // service returns when nothing is found: the open-platform search, the search site, the
        // smart navigation and the gateway.
        answer("/router/rest", R"({"items_search_response":{"total_results":0}})");
        answer("/search.htm", R"({"totalResults":"0","itemsArray":[]})");
        answer("/client/search.do", R"({"data":{}})");
        answer("/rest/api3.do", R"({"ret":["SUCCESS::ok"],"data":{}})");
    }

    // Runs the request to its end, then reads the query of the last call the loopback server saw.
    // The callers run one request at a time, so that call belongs to the request just run.
    Params sentQuery(const std::shared_ptr<VOXRequest>& request) {
        run(request);
        return server.lastRequest().queryItems();
    }
};

// ------------------------------------------------------------------ open-platform search

TEST_F(SearchRequests, OpenPlatformSearchSendsItsFiltersSigned) {
    // Each case names a filter, applies it to a fresh request, and lists the query items the
    // signed GET must carry or leave out.
    struct Case {
        const char* name;
        std::function<void(VOXSearchRequest&)> filter;
        Params expected;
    } cases[] = {
        {"defaults", [](VOXSearchRequest&) {},
         {{"method", "quenda.items.search"}, {"fields", VOXSearchRequest::kFields}, {"page_no", "1"},
          {"page_size", "10"}, {"order_by", "popularity"}, {"q", kAbsent}, {"stuff_status", kAbsent},
          {"start_price", kAbsent}, {"end_price", kAbsent}, {"is_mall", kAbsent}}},
        {"keyword and seller",
         [](VOXSearchRequest& r) {
             r.setKeyword("手机");
             r.setSellerNick("shop");
             r.setCategoryId("50012");
             r.setLocation("杭州");
             r.setProps("20000:123;1627207:28341");
             r.setProductId("spu-9");
             r.setPageNo(3);
             r.setPageSize(40);
         },
         {{"q", "手机"}, {"nicks", "shop"}, {"cid", "50012"}, {"location.city", "杭州"},
          {"props", "20000:123;1627207:28341"}, {"product_id", "spu-9"}, {"page_no", "3"}, {"page_size", "40"}}},
        {"switches",
         [](VOXSearchRequest& r) {
             r.setIsMall(true);
             r.setIsPrepay(true);
             r.setIsFreeShipping(true);
             r.setIsQVOnline(true);
             r.setIsCod(true);
             r.setIsGlobal(true);  // not sent by the open platform
             r.setIsAutoPost(true);
         },
         {{"is_mall", "true"}, {"is_prepay", "true"}, {"post_fee", "true"}, {"qv_status", "true"},
          {"is_cod", "true"}, {"promote", kAbsent}, {"auto_post", kAbsent}}},
        {"new items", [](VOXSearchRequest& r) { r.setIsNew(true); }, {{"stuff_status", "new"}}},
        {"unused items", [](VOXSearchRequest& r) { r.setIsUnused(true); }, {{"stuff_status", "unused"}}},
        {"new switched off by second NO",
         [](VOXSearchRequest& r) {
             r.setIsNew(true);
             r.setIsSecond(false);
         },
         {{"stuff_status", kAbsent}}},
        {"start above end sends the start only",
         [](VOXSearchRequest& r) {
             r.setStartPrice(100);
             r.setEndPrice(50);
         },
         {{"start_price", "100"}, {"end_price", kAbsent}}},
        {"open start",
         [](VOXSearchRequest& r) { r.setEndPrice(50); }, {{"start_price", kAbsent}, {"end_price", "50"}}},
        {"sort by volume", [](VOXSearchRequest& r) { r.setOrderBy(4); }, {{"order_by", "volume"}}},
        {"unknown sort", [](VOXSearchRequest& r) { r.setOrderBy(9); }, {{"order_by", kAbsent}}},
    };
    // A new request per case keeps one case's filters from reaching the next case.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<VOXSearchRequest>();
        c.filter(*request);
        Params sent = sentQuery(request);
        EXPECT_EQ(server.lastRequest().method, "GET");
        EXPECT_EQ(server.lastRequest().path, "/router/rest");
        // The test checks only that a "sign" is present, not its value. Its value is compared
        // against a reference only in the shop-items test.
        EXPECT_EQ(sent.count("sign"), 1u);
        expectParams(sent, c.expected);
    }
}

// The stuff-status flags act like one value with four states: none is 0, second is 1, new is 2 and
// unused is 3.
TEST_F(SearchRequests, ConditionFlagsExcludeEachOther) {
    VOXSearchRequest request;
    // Setting new gives status 2.
    request.setIsNew(true);
    EXPECT_EQ(request.stuffStatus(), 2);
    // Turning on second clears new and gives status 1.
    request.setIsSecond(true);
    EXPECT_FALSE(request.isNew());
    EXPECT_TRUE(request.isSecond());
    EXPECT_EQ(request.stuffStatus(), 1);
    // Turning on unused clears second and gives status 3.
    request.setIsUnused(true);
    EXPECT_EQ(request.stuffStatus(), 3);
    EXPECT_FALSE(request.isSecond());
    // Turning unused off leaves no flag set, so the status falls back to 0 instead of to the flag
    // set before it.
    request.setIsUnused(false);
    EXPECT_FALSE(request.isNew() || request.isSecond() || request.isUnused());
    EXPECT_EQ(request.stuffStatus(), 0);
}

// A search URL's query, parsed into a dictionary, fills the filters. Keys and values arrive as
// text and are converted: "1" becomes true, prices become numbers, and "_extra_parameters" is
// parsed as JSON.
TEST_F(SearchRequests, SearchURLQueryFillsTheFilters) {
    VOXSearchRequest request;
    // Order 3 is set first so that the test shows "sort" replacing it. Here "price:desc" maps to
    // 2.
    request.setOrderBy(3);
    request.configureWithDictionary(Value::dictionary({{"q", "连衣裙"},
                                                       {"pidvid", "20000:1"},
                                                       {"isprepay", "1"},
                                                       {"cat", "16"},
                                                       {"ssid", "s-1"},
                                                       {"loc", "上海"},
                                                       {"isnew", "1"},
                                                       {"global", "1"},
                                                       {"zk_group", "1"},
                                                       {"tab", "mall"},
                                                       {"pspuid", ""},
                                                       {"spuid", "77"},
                                                       {"olu", "yes"},
                                                       {"start_price", "20"},
                                                       {"end_price", "-5"},
                                                       {"sort", "price:desc"},
                                                       {"auction_tag", "tag"},
                                                       {"_extra_parameters", R"({"from":"home","n":1})"}}));
    EXPECT_EQ(request.keyword(), std::optional<std::string>("连衣裙"));
    // The "pidvid" value comes back as the props filter with a ";" appended: "20000:1" becomes
    // "20000:1;".
    EXPECT_EQ(request.props(), std::optional<std::string>("20000:1;"));
    EXPECT_TRUE(request.isPrepay());
    EXPECT_EQ(request.categoryId(), std::optional<std::string>("16"));
    EXPECT_EQ(request.ssid(), std::optional<std::string>("s-1"));
    EXPECT_EQ(request.location(), std::optional<std::string>("上海"));
    EXPECT_TRUE(request.isNew());
    EXPECT_EQ(request.stuffStatus(), 2);
    // After this one dictionary all four switches are expected to be on, from the "global",
    // "zk_group", "tab" and "olu" entries.
    EXPECT_TRUE(request.isGlobal() && request.isMZK() && request.isMall() && request.isQVOnline());
    EXPECT_EQ(request.productId(), std::optional<std::string>("77"));  // the empty "pspuid" falls back
    EXPECT_EQ(request.startPrice(), 20u);
    // "-5" gives 0. The end price is unsigned, and 0 is the value used when no end bound is sent.
    EXPECT_EQ(request.endPrice(), 0u);  // a negative price is no bound
    // "price:desc" is read through this request's own table and gives 2. The same text gives 0
    // through the search site's table, as checked at the end of this test.
    EXPECT_EQ(request.orderBy(), 2);
    EXPECT_EQ(request.auctionTag(), std::optional<std::string>("tag"));
    EXPECT_EQ(request.extraParameters(), Value::dictionary({{"from", "home"}, {"n", 1}}));

    // A sort outside the table keeps the order; a missing "q" is the empty keyword and the
    // property filter always holds its ";".
    request.configureWithDictionary(Value::dictionary({{"sort", "abc"}}));
    // Configuring again resets what the new dictionary lacks: the keyword becomes "", props
    // becomes ";" and new is cleared. The order from the earlier call stays at 2, because "abc" is
    // not in the table.
    EXPECT_EQ(request.orderBy(), 2);
    EXPECT_EQ(request.keyword(), std::optional<std::string>(""));
    EXPECT_EQ(request.props(), std::optional<std::string>(";"));
    EXPECT_FALSE(request.isNew());
    // Each request reads "sort" through its own table.
    KAPISearchRequest search;
    // For the search site's table, "_sale" is order 4. That is the same value its outgoing "sort"
    // uses for order 4.
    search.configureWithDictionary(Value::dictionary({{"sort", "_sale"}}));
    EXPECT_EQ(search.orderBy(), 4);
    // orderTypeFromString can be called directly. Text its table does not know, such as the open
    // platform's "price:desc", yields 0.
    EXPECT_EQ(search.orderTypeFromString("price:desc"), 0);
}

// copy() must return the same dynamic type, so the test checks the cast before using any field.
// resetParams keeps some filters and clears others.
TEST_F(SearchRequests, CopiesKeepTheFiltersAndResetKeepsTheLastingOnes) {
    VOXSearchRequest request;
    request.setIsNew(true);
    request.setKeyword("鞋");
    request.setIsGlobal(true);
    request.setProps("1:2");
    request.setPageSize(21);
    request.setPageNo(4);
    request.setStartPrice(5);
    request.setExtraParameters(Value::dictionary({{"a", "b"}}));
    // copy() returns a pointer typed as a base class. A null result from the cast means the copy
    // was of the wrong type.
    auto copy = std::dynamic_pointer_cast<VOXSearchRequest>(request.copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isNew());
    EXPECT_EQ(copy->stuffStatus(), 2);
    EXPECT_EQ(copy->keyword(), request.keyword());
    EXPECT_EQ(copy->pageNo(), 4u);
    EXPECT_EQ(copy->startPrice(), 5u);
    Value copied = copy->extraParameters();
    // Changing the copy's extra parameters must leave the original's "a" as "b". This shows the
    // dictionary is not shared between the two requests.
    copied.setObjectForKey(Value("c"), "a");  // the copy's own dictionary
    EXPECT_EQ(request.extraParameters()["a"], Value("b"));

    // resetParams sets keyword, stuff status, page number, start price and extra parameters back
    // to their starting values: "", 0, 1, 0 and nil.
    request.resetParams();
    EXPECT_EQ(request.keyword(), std::optional<std::string>(""));
    EXPECT_EQ(request.stuffStatus(), 0);
    EXPECT_EQ(request.pageNo(), 1u);
    EXPECT_EQ(request.startPrice(), 0u);
    EXPECT_TRUE(request.extraParameters().isNil());
    // Switches such as isGlobal, the props filter and the page size survive the reset, so paging
    // through a new search keeps them.
    EXPECT_TRUE(request.isGlobal());
    EXPECT_EQ(request.props(), std::optional<std::string>("1:2"));
    EXPECT_EQ(request.pageSize(), 21u);

    // Shop-item requests also copy, but not every field comes across.
    KAPIShopItemsRequest shop;
    shop.setShopOwnerUserId("880");
    shop.setRequestMethod(KAPIShopItemsRequest::kItemListMethod);
    auto shopCopy = std::dynamic_pointer_cast<KAPIShopItemsRequest>(shop.copy());
    ASSERT_TRUE(shopCopy);
    EXPECT_EQ(shopCopy->shopOwnerUserId(), std::optional<std::string>("880"));
    // The copy keeps the owner id but reports the by-category method. The whole-list method set on
    // the original is not carried into the copy.
    EXPECT_EQ(shopCopy->requestMethod(), KAPIShopItemsRequest::kItemsByCategoryMethod);
}

TEST_F(SearchRequests, OpenPlatformSearchAnswers) {
    // The nested open-platform answer is flattened. total_results becomes the text "57",
    // items.item becomes "items", and item_categories.item_category becomes "categories".
    answer("/router/rest", R"({"items_search_response":{"total_results":57,"item_search":{
        "items":{"item":[{"num_iid":11,"title":"a"},{"num_iid":12,"title":"b"}]},
        "item_categories":{"item_category":[{"category_id":16,"count":40}]}}}})");
    auto request = std::make_shared<VOXSearchRequest>();
    run(request);
    ASSERT_EQ(outcomes, std::vector<std::string>{"success"});
    Value result = request->responseJSON();
    EXPECT_EQ(result["total_results"], Value("57"));
    auto items = itemsOf(result);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->title(), std::optional<std::string>("b"));
    // Each category entry becomes a QDItemCategory whose count keeps the number 40 that was sent.
    auto category = result["categories"][0].objectAs<QDItemCategory>();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->count, 40);

    // Each failure body is served in turn from the same route. The request object is reused across
    // them, and each run must report exactly one failure.
    struct Failure {
        std::string body;
        int status;
        std::optional<std::string> code;
    } failures[] = {
        {R"({"error_response":{"code":27,"msg":"Invalid session"}})", 200, "27"},
        {"<html>busy</html>", 503, "JSON"},
        {R"({"other_response":{}})", 200, "JSON"},  // not the search's answer: no empty success
    };
    // The codes show how each failure is told apart. The error_response code is passed through as
    // text ("27"), while unreadable or unrelated bodies both give "JSON".
    for (auto& f : failures) {
        SCOPED_TRACE(f.body);
        answer("/router/rest", f.body, f.status);
        run(request);
        EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
        ASSERT_TRUE(request->responseError());
        EXPECT_EQ(request->responseError()->code(), f.code);
    }
    // There is exactly one re-login across the three failures, so only one of them, the session
    // error, starts the reactivator set in SetUp.
    EXPECT_EQ(relogins, 1);

    // A transport failure carries its error too.
    uint16_t closedPort;
    {
        // The server is destroyed at the end of this block, so its port is closed before the
        // request connects to it.
        TestHTTPServer gone;
        closedPort = gone.port();
    }
    // Pointing the open-platform URL at the closed port makes the connection itself fail. The
    // error must then be a network error rather than a code from an answer.
    Configuration::setOverride("serviceClient.openPlatformURL", Value("http://127.0.0.1:" + std::to_string(closedPort)));
    run(request);
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
    ASSERT_TRUE(request->responseError());
    EXPECT_TRUE(request->responseError()->isNetworkError());
}

// ------------------------------------------------------------------ search site

TEST_F(SearchRequests, SearchSiteSendsTheFiltersUnsigned) {
    // This TTID is sent as "ttid", percent-encoded in the query below, where "@" becomes "%40".
    VOX::setWapTTID("206200@quenda_ipad_1.0");
    auto request = std::make_shared<KAPISearchRequest>();
    request->setKeyword("手机");
    run(request);
    // The copy of the last request is taken before the case table runs, since every later run
    // replaces what lastRequest returns.
    TestHTTPRequest got = server.lastRequest();
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.path, "/search.htm");
    // The whole query of a plain search, in its order.
    EXPECT_EQ(got.query,
              "_input_charset=utf-8&ttid=206200%40quenda_ipad_1.0&vm=nw&sid=i&q=%E6%89%8B%E6%9C%BA&forbidPic=0"
              "&_wapprepay=1&page=1&n=10&sort=_coefp&search_wap_mall=false");

    struct Case {
        const char* name;
        std::function<void(KAPISearchRequest&)> filter;
        Params expected;
    } cases[] = {
        {"prepay", [](KAPISearchRequest& r) { r.setIsPrepay(true); }, {{"isprepay", "1"}, {"_wapprepay", kAbsent}}},
        {"switches",
         [](KAPISearchRequest& r) {
             // On the search site the switches get their own keys and values. Mall becomes
             // user_type=1, free shipping becomes shipping=2, global becomes a numeric "promote"
             // value, and MZK becomes zk_group=1.
             r.setIsMall(true);
             r.setIsFreeShipping(true);
             r.setIsAutoPost(true);
             r.setIsGlobal(true);
             r.setIsMZK(true);
         },
         {{"user_type", "1"}, {"shipping", "2"}, {"auto_post", "1"}, {"promote", "2097152"}, {"zk_group", "1"}}},
        {"unused", [](KAPISearchRequest& r) { r.setIsUnused(true); }, {{"isnew", "3"}}},
        {"all conditions", [](KAPISearchRequest& r) { r.setStuffStatusToAll(); }, {{"isnew", kAbsent}}},
        {"end only", [](KAPISearchRequest& r) { r.setEndPrice(50); }, {{"start_price", kAbsent}, {"end_price", "50"}}},
        {"start above end",
         [](KAPISearchRequest& r) {
             r.setStartPrice(80);
             r.setEndPrice(50);
         },
         {{"start_price", "80"}, {"end_price", kAbsent}}},
        {"order 1", [](KAPISearchRequest& r) { r.setOrderBy(1); }, {{"sort", "bid"}}},
        {"order 2", [](KAPISearchRequest& r) { r.setOrderBy(2); }, {{"sort", "_bid"}}},
        {"order 3", [](KAPISearchRequest& r) { r.setOrderBy(3); }, {{"sort", "_ratesum"}}},
        {"order 4", [](KAPISearchRequest& r) { r.setOrderBy(4); }, {{"sort", "_sale"}}},
        {"order 5", [](KAPISearchRequest& r) { r.setOrderBy(5); }, {{"sort", kAbsent}}},
        {"filters",
         [](KAPISearchRequest& r) {
             // These filters use the site's own key names. The category goes in "catmap", the
             // product id in "spuid", props in "ppath", and paging in "page" and "n".
             r.setLocation("杭州");
             r.setSellerNick("shop");
             r.setCategoryId("16");
             r.setProductId("77");
             r.setProps("1:2");
             r.set_catmap("cm");
             r.setAuctionTag("tag");
             r.setPageNo(2);
             r.setPageSize(21);
         },
         {{"loc", "杭州"}, {"nick", "shop"}, {"catmap", "16"}, {"spuid", "77"}, {"ppath", "1:2"}, {"_catmap", "cm"},
          {"auction_tag", "tag"}, {"page", "2"}, {"n", "21"}}},
        {"extra parameters",
         [](KAPISearchRequest& r) {
             // Only the text entry is expected in the query. The number, the null and the empty
             // string are all left out, and the empty "vm" does not appear as an extra parameter.
             r.setExtraParameters(Value::dictionary({{"from", "home"}, {"n2", 3}, {"nul", Value::null()}, {"vm", ""}}));
         },
         {{"from", "home"}, {"n2", kAbsent}, {"nul", kAbsent}, {"vm", kAbsent}}},
    };
    // Each case gets a fresh KAPISearchRequest, and its query is compared only on the keys that
    // case lists.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto search = std::make_shared<KAPISearchRequest>();
        c.filter(*search);
        expectParams(sentQuery(search), c.expected);
    }
}

// The key is "i" followed by every other character of the identifier after hyphens are removed,
// capped at 16 characters. For example "01-23-45" becomes "012345", then "024", then "i024", and a
// 40-character identifier stops at 16 characters.
TEST_F(SearchRequests, DeviceKeyTakesEveryOtherCharacterOfTheIdentifier) {
    struct Case {
        std::optional<std::string> identifier;
        std::string key;
    } cases[] = {
        {"0123456789abcdef0123456789abcdef01234567", "i02468ace02468ac"},  // 40 characters: 16
        {"01-23-45", "i024"},                                            // hyphens removed first
        {"abc", "iac"},
        {std::nullopt, "i"},  // no identifier
    };
    for (auto& c : cases) {
        // The source is replaced on each pass. The lambda captures c by reference, which holds
        // because the key is read within the same iteration.
        QDSDKShellServices::setGlobalDeviceIdentifierSource([&] { return c.identifier; });
        EXPECT_EQ(KAPISearchRequest::deviceKey(), c.key);
        auto request = std::make_shared<KAPISearchRequest>();
        // The "sid" sent with a plain search must equal the key that deviceKey() returns for the
        // same identifier.
        EXPECT_EQ(sentQuery(request)["sid"], c.key);
    }
}

TEST_F(SearchRequests, SearchSiteAnswers) {
    // Backslashes are doubled before parsing: an escape reaches the item as its letters.
    answer("/search.htm", R"({"totalResults":"57","itemsArray":[{"title":"a\u4e2d","item_id":"11","price":"1.00"},)"
                          R"({"title":"b","item_id":"12","price":"2.00"}]})");
    // The search site's totalResults text is exposed under the same "total_results" key as the
    // open-platform search, and its itemsArray is exposed as "items".
    auto request = std::make_shared<KAPISearchRequest>();
    run(request);
    ASSERT_EQ(outcomes, std::vector<std::string>{"success"});
    EXPECT_EQ(request->responseJSON()["total_results"], Value("57"));
    auto items = itemsOf(request->responseJSON());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->title(), std::optional<std::string>("a\\u4e2d"));

    // An answer with neither totals nor an item array on the first page still succeeds. It yields
    // only an empty "items" list.
    answer("/search.htm", R"({"other":1})");
    run(request);
    ASSERT_EQ(outcomes, std::vector<std::string>{"success"});
    EXPECT_EQ(request->responseJSON(), Value::dictionary({{"items", Value::array()}}));

    // What does not parse is a failure, not an empty list.
    for (std::string body : {"<html>busy</html>", R"({"title":"say \"hi\""})", "[1,2]"}) {
        // All three bodies must fail with code "JSON" and no network error. That covers non-JSON
        // text, a body whose escapes break after doubling, and a top-level array.
        SCOPED_TRACE(body);
        answer("/search.htm", body);
        run(request);
        EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
        ASSERT_TRUE(request->responseError());
        EXPECT_EQ(request->responseError()->code(), std::optional<std::string>("JSON"));
        EXPECT_FALSE(request->responseError()->isNetworkError());
    }
}

// An entry without what a listing is shown with (the whole number that opens its item, a title
// of text, a price that reads as an amount) is left out; a number sent for an id or a price is
// taken as its text, a number for a title is no title.
TEST_F(SearchRequests, SearchSiteLeavesOutEntriesThatAreNoListings) {
    // Each entry is served before one valid listing. The answer therefore always holds at least
    // one listing and never counts as a damaged first page.
    const struct {
        const char* entry;
        bool listed;
    } cases[] = {
        {R"({"item_id":"11","title":"连衣裙","price":"823.00"})", true},
        {R"({"item_id":11,"title":"连衣裙","price":823})", true},
        {R"({"num_iid":"11","title":"连衣裙","price":"823元"})", true},
        {R"({"item_id":"11","title":12345,"price":"823.00"})", false},
        {R"({"item_id":"11","title":[1,"two"],"price":"823.00"})", false},
        {R"({"item_id":"11","title":" 　 ","price":"823.00"})", false},
        {R"({"item_id":"11","price":"823.00"})", false},
        {R"({"title":"连衣裙","price":"823.00"})", false},
        {R"({"item_id":"not a number","title":"连衣裙","price":"823.00"})", false},
        {R"({"item_id":{"unexpected":true},"title":"连衣裙","price":"823.00"})", false},
        {R"({"item_id":"-1","title":"连衣裙","price":"823.00"})", false},
        {R"({"item_id":"11","title":"连衣裙"})", false},
        {R"({"item_id":"11","title":"连衣裙","price":""})", false},
        {R"({"item_id":"11","title":"连衣裙","price":"not a number"})", false},
        {R"({"item_id":"11","title":"连衣裙","price":"-1"})", false},
        {R"({"item_id":"11","title":"连衣裙","price":1e308})", false},
        {R"("not an item")", false},
    };
    // This valid listing comes last in every answer, so items.back() must always be it, whether or
    // not the case's entry is kept.
    const std::string whole = R"({"item_id":"7","title":"整件","price":"1.00"})";
    auto request = std::make_shared<KAPISearchRequest>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        answer("/search.htm", std::string(R"({"totalResults":"2","itemsArray":[)") + c.entry + "," + whole + "]}");
        run(request);
        ASSERT_EQ(outcomes, std::vector<std::string>{"success"});
        auto items = itemsOf(request->responseJSON());
        // A kept entry gives two listings and a dropped one gives one. No entry in this table
        // fails the whole answer.
        ASSERT_EQ(items.size(), c.listed ? 2u : 1u);
        EXPECT_EQ(items.back()->title(), std::optional<std::string>("整件"));
        // An id sent as the number 11 must read back as the text "11", the same as when it is sent
        // as the string "11".
        if (c.listed) EXPECT_EQ(items.front()->num_iid()->stringValue(), "11");
    }
}

// A first page with nothing to show though it offered entries or announced results is a damaged
// answer (a failure, as an unreadable one); a page that says it found nothing, or a later page
// without listings, is an empty page.
TEST_F(SearchRequests, AFirstPageWithoutListingsIsADamagedAnswer) {
    // Page 1 with announced results or offered entries but no usable listing fails with "JSON". A
    // zero total, or page 2 with the same bad entry, yields an empty success.
    const struct {
        const char* body;
        uint32_t page;
        bool fails;
    } cases[] = {
        {R"({"totalResults":"3","itemsArray":[{"item_id":"1","title":2,"price":"1"},{"item_id":"2","title":"t"}]})", 1, true},
        {R"({"totalResults":"3","itemsArray":"not a list"})", 1, true},
        {R"({"totalResults":"3"})", 1, true},
        {R"({"itemsArray":[{"item_id":"1","title":2,"price":"1"}]})", 1, true},
        {R"({"totalResults":{"unexpected":true},"itemsArray":"not a list"})", 1, true},
        {R"({"totalResults":"0","itemsArray":[]})", 1, false},
        {R"({"totalResults":"0"})", 1, false},
        {R"({"totalResults":"3","itemsArray":[{"item_id":"1","title":2,"price":"1"}]})", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        answer("/search.htm", c.body);
        // A fresh request per case, because setPageNo decides which rule applies.
        auto request = std::make_shared<KAPISearchRequest>();
        request->setPageNo(c.page);
        run(request);
        ASSERT_EQ(outcomes, std::vector<std::string>{c.fails ? "failure" : "success"});
        if (c.fails) {
            ASSERT_TRUE(request->responseError());
            EXPECT_EQ(request->responseError()->code(), std::optional<std::string>("JSON"));
            EXPECT_FALSE(request->responseError()->isNetworkError());
        } else {
            // Every success case in this table leaves an empty item list.
            EXPECT_TRUE(itemsOf(request->responseJSON()).empty());
        }
    }
}

// Extra parameters last from one send to the next.
TEST_F(SearchRequests, ExtraParametersOfAnEarlierSendStay) {
    auto request = std::make_shared<KAPISearchRequest>();
    request->setExtraParameters(Value::dictionary({{"from", "home"}}));
    EXPECT_EQ(sentQuery(request)["from"], "home");
    // Setting a nil value does not clear them: the earlier "from" is still sent.
    request->setExtraParameters(Value());
    EXPECT_EQ(sentQuery(request)["from"], "home");
    // Only an entry with an empty value removes the key, because empty values are not sent.
    request->setExtraParameters(Value::dictionary({{"from", ""}}));
    EXPECT_EQ(sentQuery(request).count("from"), 0u);
}

// ------------------------------------------------------------------ smart navigation

TEST_F(SearchRequests, SmartNavigationSendsItsOwnRows) {
    // Smart navigation shares the search filters but sends fewer rows. The MZK flag, product id,
    // auction tag and extra parameters set here must not appear.
    auto request = std::make_shared<KAPISmartNavigationRequest>();
    request->setKeyword("包");
    request->setIsMZK(true);
    request->setProductId("77");
    request->setAuctionTag("tag");
    request->setExtraParameters(Value::dictionary({{"from", "home"}}));
    request->setCategoryId("16");
    // Order 2 gives "_bid", the same as on the search site.
    request->setOrderBy(2);
    Params sent = sentQuery(request);
    EXPECT_EQ(server.lastRequest().path, "/client/search.do");
    // Only the basic rows go out. None of the search site's display rows (vm, forbidPic,
    // _wapprepay, search_wap_mall) are sent.
    expectParams(sent, {{"_input_charset", "utf-8"}, {"sid", "i"}, {"q", "包"}, {"catmap", "16"}, {"sort", "_bid"},
                        {"page", "1"}, {"n", "10"}, {"vm", kAbsent}, {"forbidPic", kAbsent}, {"_wapprepay", kAbsent},
                        {"zk_group", kAbsent}, {"spuid", kAbsent}, {"search_wap_mall", kAbsent},
                        {"auction_tag", kAbsent}, {"from", kAbsent}});
}

TEST_F(SearchRequests, SmartNavigationCleansTheCategoryData) {
    // Ids that appear as children in navChidCatMap (2 and 3) are removed from categoryList and
    // leftCatMapCatetoryList, but navCatList keeps 3. Numeric ids and navType become text, and
    // other keys pass through.
    answer("/client/search.do", R"({"data":{
        "categoryList":[{"categoryId":1,"name":"a"},{"categoryId":"2"},{"categoryId":3}],
        "navCatList":[{"categoryId":3}],
        "leftCatMapCatetoryList":[{"categoryId":3},{"categoryId":4}],
        "navChidCatMap":{"1":[{"categoryId":3}],"2":[{"categoryId":"2"}]},
        "navType":5,
        "other":"kept"},"totalResults":9})");
    auto request = std::make_shared<KAPISmartNavigationRequest>();
    run(request);
    ASSERT_EQ(outcomes, std::vector<std::string>{"success"});
    Value answerJSON = request->responseJSON();
    // Fields outside "data" are left as they are: totalResults stays the number 9.
    EXPECT_EQ(answerJSON["totalResults"], Value(9));
    EXPECT_EQ(answerJSON["data"],
              json(R"({"categoryList":[{"categoryId":"1","name":"a"}],"navCatList":[{"categoryId":"3"}],
                       "leftCatMapCatetoryList":[{"categoryId":"4"}],
                       "navChidCatMap":{"1":[{"categoryId":"3"}],"2":[{"categoryId":"2"}]},
                       "navType":"5","other":"kept"})"));

    // An empty child map filters nothing; missing lists and map are there, empty.
    answer("/client/search.do", R"({"data":{"categoryList":[{"categoryId":3}],"navChidCatMap":{}}})");
    // With an empty child map, category 3 stays in the list. The missing lists are added as empty
    // arrays.
    run(request);
    EXPECT_EQ(request->responseJSON()["data"],
              json(R"({"categoryList":[{"categoryId":"3"}],"navChidCatMap":{},"navCatList":[],
                       "leftCatMapCatetoryList":[]})"));

    // An answer without "data" is a success and comes back unchanged.
    answer("/client/search.do", R"({"ok":true})");
    run(request);
    EXPECT_EQ(outcomes, std::vector<std::string>{"success"});
    EXPECT_EQ(request->responseJSON(), json(R"({"ok":true})"));

    // A body that is not JSON fails with code "JSON", as on the search site.
    answer("/client/search.do", "not json");
    run(request);
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
    EXPECT_EQ(request->responseError()->code(), std::optional<std::string>("JSON"));
}

// ------------------------------------------------------------------ shop items

TEST_F(SearchRequests, ShopItemsAreASignedGatewayGet) {
    // After login the gateway data must carry "sid-77" as "sid". Each case's expected data string
    // is compared as the exact sent text, so its key order matters.
    logIn("sess-42", "sid-77");
    struct Case {
        const char* name;
        std::function<void(KAPIShopItemsRequest&)> filter;
        std::string data;  // the business data, in order
    } cases[] = {
        {"by category",
         [](KAPIShopItemsRequest& r) {
             // The by-category method sends only paging, uid, catId, the sort and sid. The keyword
             // and both prices set here are left out.
             r.setShopOwnerUserId("880");
             r.setCategoryId("16");
             r.setKeyword("鞋");  // not sent by category
             r.setStartPrice(10);
             r.setEndPrice(90);
         },
         R"({"currentPage":"1","pageSize":"10","uid":"880","catId":"16","sort":"_coefp","sid":"sid-77"})"},
        {"whole list",
         [](KAPIShopItemsRequest& r) {
             // The whole-list method also sends the keyword and prices. An unset owner or category
             // is sent as "" rather than left out.
             r.setRequestMethod(KAPIShopItemsRequest::kItemListMethod);
             r.setShopOwnerUserId("880");
             r.setKeyword("鞋");
             r.setStartPrice(10);
             r.setEndPrice(90);
             r.setPageNo(2);
             r.setPageSize(21);
             // In the shop table, order 4 is "hotsell". When no order is set, the sort is
             // "_coefp", as in the first case.
             r.setOrderBy(4);
         },
         R"({"currentPage":"2","pageSize":"21","uid":"880","catId":"","q":"鞋","startPrice":"10","endPrice":"90",)"
         R"("sort":"hotsell","sid":"sid-77"})"},
        {"whole list, end below start, no sort entry",
         [](KAPIShopItemsRequest& r) {
             r.setRequestMethod(KAPIShopItemsRequest::kItemListMethod);
             r.setStartPrice(80);
             // The end price is below the start price, so only "startPrice" is sent.
             r.setEndPrice(50);
             // Order 3 has no shop entry, so "sort" is sent as "".
             r.setOrderBy(3);
         },
         R"({"currentPage":"1","pageSize":"10","uid":"","catId":"","q":"","startPrice":"80","sort":"","sid":"sid-77"})"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<KAPIShopItemsRequest>();
        c.filter(*request);
        Params sent = sentQuery(request);
        TestHTTPRequest got = server.lastRequest();
        EXPECT_EQ(got.method, "GET");
        EXPECT_EQ(got.path, "/rest/api3.do");
        // The API name sent is whatever requestMethod() returns, so each case checks against its
        // own method.
        EXPECT_EQ(sent["api"], request->requestMethod());
        EXPECT_EQ(sent["v"], "1.0");
        EXPECT_EQ(sent["data"], c.data);

        // Signed as the gateway signs the same call.
        auto gateway = KAPIRequest::requestWithMethod(request->requestMethod());
        // The reference signature is built from the same business data, through the generic
        // gateway request with version "1.0".
        auto data = json(c.data);
        // Entries are added in the expected data's order, but "sid" is skipped when the parameters
        // are added.
        for (auto& [key, value] : *data.dictionaryPtr())
            if (key != "sid") gateway->addParam(value, key);
        gateway->addVoxParam(Value("1.0"), "v");
        // The signed GET URL is parsed back so that its "sign" can be compared with the one the
        // shop request sent.
        auto url = NSURL::URLWithString(gateway->urlForGetRequest());
        ASSERT_TRUE(url && url->query());
        Dictionary expected = NSURL::parseQuery(*url->query(), NSUTF8StringEncoding);
        // parseQuery holds a list of values for each key. The first "sign" value must equal the
        // sent one.
        EXPECT_EQ(Value(sent["sign"]), expected.get("sign")[0]);
    }
}

TEST_F(SearchRequests, ShopItemsAnswers) {
    answer("/rest/api3.do", R"({"ret":["SUCCESS::调用成功"],"data":{"totalResults":"31","shopId":"66","itemsArray":[
        {"auctionId":"123456789012","title":"t1","picUrl":"http://p/1.jpg","reservePrice":"20.00","salePrice":"15.00",
         "sold":"7","auctionType":"b","extra":"x"},
        {"title":"t2"}, 5]}})");
    // Entries are mapped to listings. auctionId becomes num_iid, salePrice becomes price,
    // auctionType becomes type, and reservePrice and sold are kept.
    auto request = std::make_shared<KAPIShopItemsRequest>();
    run(request);
    ASSERT_EQ(outcomes, std::vector<std::string>{"success"});
    Value result = request->responseJSON();
    EXPECT_EQ(result["total_results"], Value("31"));
    EXPECT_EQ(result["shopId"], Value("66"));
    // The result only contains keys the answer had, so "shopTitle" is missing rather than empty.
    EXPECT_FALSE(result.dictionaryPtr()->contains("shopTitle"));
    auto items = itemsOf(result);
    // The bare 5 is dropped. The entry that has only a title is still listed.
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(items[0]->num_iid());
    EXPECT_EQ(items[0]->num_iid()->stringValue(), "123456789012");
    EXPECT_EQ(items[0]->title(), std::optional<std::string>("t1"));
    EXPECT_EQ(items[0]->price(), std::optional<std::string>("15.00"));
    EXPECT_EQ(items[0]->reservePrice, std::optional<std::string>("20.00"));
    EXPECT_EQ(items[0]->sold, std::optional<std::string>("7"));
    EXPECT_EQ(items[0]->type, std::optional<std::string>("b"));
    EXPECT_FALSE(items[1]->price());  // no "salePrice", no price
    // itemDictionaries keeps only known item keys, so "x" is removed.
    EXPECT_EQ(KAPIShopItemsRequest::itemDictionaries(json(R"({"itemsArray":[{"title":"t","x":1}]})")),
              json(R"([{"title":"t"}])"));

    // The gateway's refusal is a failure with its error; an expired session also starts
    // the silent re-login, once.
    answer("/rest/api3.do", R"({"ret":["ERR_SID_INVALID::session expired"],"data":{"itemsArray":[]}})");
    run(request);
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
    ASSERT_TRUE(request->responseError());
    // The gateway's ERR_SID_INVALID is reported as code "27", the same code the open platform
    // sends for an invalid session.
    EXPECT_EQ(request->responseError()->code(), std::optional<std::string>("27"));
    EXPECT_EQ(relogins, 1);
    // Even on failure the answer's "data" object stays readable as responseJSON.
    EXPECT_EQ(request->responseJSON(), json(R"({"itemsArray":[]})"));

    answer("/rest/api3.do", "<html>gateway down</html>", 502);
    run(request);
    EXPECT_EQ(outcomes, std::vector<std::string>{"failure"});
    ASSERT_TRUE(request->responseError());
    // A 502 with an HTML body fails with no error code at all.
    EXPECT_FALSE(request->responseError()->code());
    // That failure starts no further re-login.
    EXPECT_EQ(relogins, 1);
}

}  // namespace
