// The item-detail model against the loopback server playing the gateway: one request
// per load, the load states, the delegates' view of a finished or failed load, and no
// callback into a released model.
#include "ItemDetailTestSupport.h"

#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"

using namespace qdsdk_test;
using namespace itemdetail_test;

namespace {

struct Watcher : ModelDelegate {
    std::vector<std::string> events;
    std::vector<std::shared_ptr<NSError>> errors;
    // What the model held when it reported its end.
    int32_t statusAtEnd = -1;
    QDText priceAtEnd;
    bool itemAtEnd = false;

    void modelDidStartLoad(const std::shared_ptr<Model>&) override { events.push_back("start"); }
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override {
        events.push_back("finish");
        auto detail = std::dynamic_pointer_cast<QDKapiItemDetailModel>(model);
        statusAtEnd = detail->loadStatus();
        priceAtEnd = detail->itemPriceRange();
        itemAtEnd = detail->item != nullptr;
    }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& e) override {
        events.push_back("fail");
        errors.push_back(e);
        statusAtEnd = std::dynamic_pointer_cast<QDKapiItemDetailModel>(model)->loadStatus();
    }
};

class ItemDetailLoading : public LoopbackServiceTest {
protected:
    std::shared_ptr<QDKapiItemDetailModel> model = std::make_shared<QDKapiItemDetailModel>("520");
    std::shared_ptr<Watcher> first = std::make_shared<Watcher>();
    std::shared_ptr<Watcher> second = std::make_shared<Watcher>();
    std::vector<TestHTTPRequest> received;

    void SetUp() override {
        LoopbackServiceTest::SetUp();
        model->addDelegate(first);
        model->addDelegate(second);
    }

    void answer(const std::string& body, std::shared_ptr<TestGate> gate = nullptr) {
        server.route("/rest/api3.do", [this, body, gate](const TestHTTPRequest& r) {
            received.push_back(r);
            auto a = TestHTTPResponse::json(body);
            if (gate) a.waitFor(gate);
            return a;
        });
    }
};

constexpr const char* kAnswer = R"({"ret":["SUCCESS::调用成功"],"data":{
    "item":{"itemNumId":"520","title":"杯子","price":"1999","itemStatus":"正常","picsPath":["p.jpg"]},
    "trade":{"buySupport":"true","cartSupport":"true"},
    "seller":{"userNumId":"77","nick":"店主","type":"B","credit":{"level":12}},
    "promotion":[{"name":"满减","description":"满100减10","price":"15.00元"}],
    "guarantees":[{"title":"七天退换","icon":"i.png"}]}})";

TEST_F(ItemDetailLoading, OneRequestPerLoadAndTheStates) {
    EXPECT_EQ(model->loadStatus(), 0);
    EXPECT_FALSE(model->isOutdated());
    auto gate = std::make_shared<TestGate>();
    answer(kAnswer, gate);
    model->loadMore(URLRequestCachePolicyDefault, false);
    EXPECT_EQ(model->loadStatus(), 1);
    model->loadMore(URLRequestCachePolicyDefault, true);  // ignored: a load runs
    ASSERT_TRUE(runUntil([&] { return model->isLoading(); }));
    model->loadMore(URLRequestCachePolicyDefault, false);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return model->loadStatus() == 2 && !first->events.empty() && first->events.back() == "finish"; }));
    EXPECT_EQ(server.requestCount(), 1u);
    ASSERT_EQ(received.size(), 1u);
    auto q = received[0].queryItems();
    EXPECT_EQ(q["api"], "kapi.wdetail.getItemDetail");
    EXPECT_EQ(q["v"], "2.0");
    EXPECT_EQ(json(q["data"])["itemNumId"], Value("520"));

    for (auto& w : {first, second}) {
        EXPECT_EQ(w->events, (std::vector<std::string>{"start", "finish"}));
        EXPECT_EQ(w->statusAtEnd, 2);
        EXPECT_EQ(w->priceAtEnd, QDText("¥19.99"));
        EXPECT_TRUE(w->itemAtEnd);
    }
    EXPECT_EQ(model->item->title, QDText("杯子"));
    ASSERT_TRUE(model->promotion);
    EXPECT_EQ(model->promotion->at(0)->price(), QDText("15.00"));
    EXPECT_EQ(model->promotionPrice(), QDText("¥15.00"));
    EXPECT_EQ(model->promotionInfo(), "满减: 满100减10");
    ASSERT_TRUE(model->guarantees);
    EXPECT_EQ(model->guarantees->at(0)->icon, QDText("i.png"));
    EXPECT_EQ(model->seller->uid, QDText("77"));
    EXPECT_EQ(model->seller->nick, QDText("店主"));
    EXPECT_EQ(model->seller->type, QDText("B"));
    EXPECT_EQ(model->seller->seller_credit->level, 12);
    EXPECT_EQ(model->titleForBuyButton(), "立即购买");
    EXPECT_TRUE(model->canAddToCart());
    EXPECT_TRUE(model->isLoaded());

    // A later load sends again; a failure reaches every delegate with the request's error.
    answer(R"({"ret":["FAIL_BIZ::宝贝不存在"],"data":{}})");
    model->loadMore(URLRequestCachePolicyDefault, false);
    EXPECT_EQ(model->loadStatus(), 1);
    ASSERT_TRUE(runUntil([&] { return model->loadStatus() == 3 && !second->errors.empty(); }));
    EXPECT_EQ(server.requestCount(), 2u);
    for (auto& w : {first, second}) {
        ASSERT_EQ(w->errors.size(), 1u);
        EXPECT_EQ(w->statusAtEnd, 3);
        auto error = std::dynamic_pointer_cast<QDErrorResponse>(w->errors[0]);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), QDText("FAIL_BIZ"));
    }

    // From the failed state a load sends again.
    answer(kAnswer);
    model->loadMore(URLRequestCachePolicyDefault, false);
    ASSERT_TRUE(runUntil([&] { return model->loadStatus() == 2; }));
    EXPECT_EQ(server.requestCount(), 3u);
}

// Answers the page cannot show as an item: no detail object, or an item without a title
// and a price that read as texts (a damaged answer's numbers where texts belong), without the
// id it opens, its sale state, or, sold by SKUs, a price that reads as an amount for each SKU
// (fields removed from a whole answer showed an item off sale from ¥0.00).
TEST_F(ItemDetailLoading, AnswersWithoutADetailObjectFail) {
    const std::string skuItem =
        R"("item":{"itemNumId":"520","title":"杯子","price":"1999","itemStatus":"正常","sku":"true"})";
    const std::string damaged[] = {
        R"({"ret":["SUCCESS"],"data":{"item":{"title":"杯子","price":"1999","itemStatus":"正常"}}})",
        R"({"ret":["SUCCESS"],"data":{"item":{"itemNumId":"52x","title":"杯子","price":"1999","itemStatus":"正常"}}})",
        R"({"ret":["SUCCESS"],"data":{"item":{"itemNumId":"520","title":"杯子","price":"1999"}}})",
        R"({"ret":["SUCCESS"],"data":{"item":{"itemNumId":"520","title":"杯子","price":"1999","itemStatus":""}}})",
        R"({"ret":["SUCCESS"],"data":{"item":{"itemNumId":"520","title":"杯子","price":"19a","itemStatus":"正常"}}})",
        R"({"ret":["SUCCESS"],"data":{)" + skuItem + R"(,"sku":{"skus":[{"skuId":"1","price":"6400"},{"skuId":"2"}]}}})",
        R"({"ret":["SUCCESS"],"data":{)" + skuItem + R"(,"sku":{"skus":[{"skuId":"1","price":"six"}]}}})",
        R"({"ret":["SUCCESS"],"data":{)" + skuItem + R"(,"sku":{"skus":{"skuId":"1","price":"6400"}}}})",
        R"({"ret":["SUCCESS"],"data":{)" + skuItem + R"(,"sku":[1]}})",
    };
    for (const std::string& body : damaged) {
        first->errors.clear();
        answer(body);
        model->loadMore(URLRequestCachePolicyDefault, false);
        ASSERT_TRUE(runUntil([&] { return model->loadStatus() == 3 && !first->errors.empty(); })) << body;
        EXPECT_EQ(first->errors[0]->domain(), "QDSDKRequestError");
    }
    // What may be missing keeps its default: a SKU item without SKUs, an item without pictures,
    // delivery or trade; ids and prices sent as numbers read as their texts.
    for (const std::string& body : {
             R"({"ret":["SUCCESS"],"data":{)" + skuItem + "}}",
             R"({"ret":["SUCCESS"],"data":{)" + skuItem + R"(,"sku":{"skus":[{"skuId":"1","price":6400}]}}})",
             std::string(R"({"ret":["SUCCESS"],"data":{"item":{"itemNumId":520,"title":"杯子","price":"19.99","itemStatus":"下架"}}})"),
         }) {
        answer(body);
        model->loadMore(URLRequestCachePolicyDefault, false);
        ASSERT_TRUE(runUntil([&] { return model->loadStatus() == 2; })) << body;
    }
    for (const char* body : {
             R"({"ret":["SUCCESS"]})",
             R"({"ret":["SUCCESS"],"data":[1]})",
             R"({"ret":["SUCCESS"],"data":{"seller":{"nick":"店主"}}})",
             R"({"ret":["SUCCESS"],"data":{"item":[1,"two"]}})",
             R"({"ret":["SUCCESS"],"data":{"item":{"title":12345,"price":"1999"}}})",
             R"({"ret":["SUCCESS"],"data":{"item":{"title":"杯子","price":12345}}})",
             R"({"ret":["SUCCESS"],"data":{"item":{"title":"","price":"1999"}}})",
             R"({"ret":["SUCCESS"],"data":{"item":{"title":"杯子"}}})",
             R"({"ret":["SUCCESS"],"data":{"item":{"title":"杯子","price":"not a number"}}})",
         }) {
        first->errors.clear();
        answer(body);
        model->loadMore(URLRequestCachePolicyDefault, false);
        ASSERT_TRUE(runUntil([&] { return model->loadStatus() == 3 && !first->errors.empty(); })) << body;
        EXPECT_EQ(first->errors[0]->domain(), "QDSDKRequestError");
        EXPECT_EQ(first->errors[0]->code(), 0);
    }
    // A request that keeps no error gives the same default.
    first->errors.clear();
    model->requestDidLoadFailed(std::make_shared<VOXRequest>());
    ASSERT_EQ(first->errors.size(), 1u);
    EXPECT_EQ(first->errors[0]->domain(), "QDSDKRequestError");
    EXPECT_EQ(first->errors[0]->code(), 0);
    EXPECT_EQ(model->loadStatus(), 3);
}

TEST_F(ItemDetailLoading, ReleasedModelIsNeverCalledBack) {
    auto gate = std::make_shared<TestGate>();
    answer(kAnswer, gate);
    model->loadMore(URLRequestCachePolicyDefault, false);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    std::weak_ptr<QDKapiItemDetailModel> gone = model;
    model.reset();
    gate->open();
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->runUntilIdle();
    EXPECT_TRUE(gone.expired());
    for (auto& event : first->events) EXPECT_EQ(event, "start");  // never a finish or a failure
}

}  // namespace
