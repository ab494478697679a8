// The rating form model against the loopback gateway: what the load and the submit
// send, how the form's nested parts are made, what requestingInfo says when the
// delegates hear of an end, and what failures leave behind.
#include "AccountTestSupport.h"
#include "OrderRateTestSupport.h"

#include "Libraries/QDXScreens/Account/QDOrderRateModel.h"

using namespace account_test;
using namespace order_rate_test;

namespace {

// A delegate that notes the model's requestingInfo when it hears of an end.
class OrderRateMethodRecorder : public ModelDelegate {
public:
    // Requesting methods in the order the endings were heard.
    std::vector<std::string> methods;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override { note(model); }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>&) override {
        note(model);
    }

private:
    void note(const std::shared_ptr<Model>& model) {
        // The static cast holds because the recorder is only added to a QDOrderRateModel. The
        // method is read when each delegate call arrives.
        methods.push_back(std::static_pointer_cast<QDOrderRateModel>(model)->requestingMethod());
    }
};

// One model for order "8888001", heard by two delegates: the base's event log, and the method
// recorder.
class OrderRateModelTest : public OrderRateGatewayTest<AccountModelsTest> {
protected:
    std::shared_ptr<QDOrderRateModel> model = std::make_shared<QDOrderRateModel>("8888001");
    std::shared_ptr<OrderRateMethodRecorder> methods = std::make_shared<OrderRateMethodRecorder>();

    void SetUp() override {
        OrderRateGatewayTest::SetUp();
        model->addDelegate(events);
        model->addDelegate(methods);
    }
    bool loadForm() {
        return load([&] { model->getRateInfo(); });
    }
    // A nullopt text is passed as absent.
    bool submit(std::optional<std::string> main, std::optional<std::string> subs) {
        return load([&] { model->doRateWithMainOrderRateInfoSubOrderRateInfo(main, subs); });
    }
};

}  // namespace

TEST_F(OrderRateModelTest, LoadSendsAGetAndBuildsTheNestedForm) {
    const std::string form =
        R"({"orderType":"normal","mainOrderRateInfo":{"serviceQualityScore":)" +
        scoreOption("服务", R"([1,"2",3.5])", R"(["差","中","好"])") +
        R"(,"extendsRateOptions":{"weight":{"type":"text","showName":"重量","maxLength":3,"contentType":"number","unit":"kg"}},"unknownKey":1},)"
        R"("subOrderRateInfos":[)" + fullSubOrder("k-1", "第一件") + R"(,{"key":"k-2"}]})";
    // One queued answer for the load method.
    serveInTurn(QDOrderRateModel::kGetRateInfoMethod, {gatewayAnswer(form)});
    ASSERT_TRUE(loadForm());

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(query(0)["api"], "kapi.order.getOrderRateInfo");
    EXPECT_EQ(query(0)["v"], "1.0");
    // The load sends only the order id as business data.
    EXPECT_EQ(businessData(server.requests()[0]), json(R"({"orderId":"8888001"})"));
    EXPECT_EQ(methods->methods, std::vector<std::string>{"kapi.order.getOrderRateInfo"});

    auto info = model->rateInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->orderType, "normal");
    ASSERT_TRUE(info->mainOrderRateInfo);
    auto service = info->mainOrderRateInfo->serviceQualityScore;
    ASSERT_TRUE(service);
    EXPECT_EQ(service->type, "score");
    EXPECT_EQ(service->showName, "服务");
    // The values keep their mixed types: number, string and fraction.
    EXPECT_EQ(service->choiceValueEnum, json(R"([1,"2",3.5])"));  // kept as sent
    EXPECT_EQ(service->choiceNameEnum, (std::vector<std::string>{"差", "中", "好"}));
    // Scores absent from the form stay null.
    EXPECT_FALSE(info->mainOrderRateInfo->orderMerchandiseScore);
    // Extension entries stay plain objects; numbers inside are untouched.
    EXPECT_EQ(info->mainOrderRateInfo->extendsRateOptions["weight"]["maxLength"], Value(int64_t(3)));

    ASSERT_EQ(info->subOrderRateInfos.size(), 2u);
    const auto& first = info->subOrderRateInfos[0];
    EXPECT_EQ(first->key, "k-1");
    ASSERT_TRUE(first->auctionInfo);
    EXPECT_EQ(first->auctionInfo->auctionTitle, "第一件");
    EXPECT_EQ(first->auctionInfo->auctionPrice, "12.50");
    ASSERT_TRUE(first->rateResult && first->feedback && first->rateAnnoy && first->orderMerchandiseScore);
    EXPECT_EQ(first->rateResult->choiceNameEnum, (std::vector<std::string>{"好评", "中评", "差评"}));
    EXPECT_EQ(first->feedback->maxLength, "500");
    EXPECT_EQ(first->rateAnnoy->checked, "false");
    const auto& bare = info->subOrderRateInfos[1];
    EXPECT_EQ(bare->key, "k-2");
    // A sub-order with only a key has none of the nested parts.
    EXPECT_FALSE(bare->auctionInfo || bare->rateResult || bare->feedback || bare->rateAnnoy);
}

TEST_F(OrderRateModelTest, AFormWithSubOrdersOnlyHasNoMainPart) {
    serveInTurn(QDOrderRateModel::kGetRateInfoMethod, {gatewayAnswer(R"({"subOrderRateInfos":[{"key":"a"}]})")});
    ASSERT_TRUE(loadForm());
    ASSERT_TRUE(model->rateInfo());
    EXPECT_FALSE(model->rateInfo()->mainOrderRateInfo);
    EXPECT_EQ(model->rateInfo()->subOrderRateInfos.size(), 1u);
}

TEST_F(OrderRateModelTest, SubmitPostsBothTextsAsStringsAndLeavesOutNil) {
    serveInTurn(QDOrderRateModel::kGetRateInfoMethod, {gatewayAnswer(formWith(1, true))});
    ASSERT_TRUE(loadForm());
    auto form = model->rateInfo();
    serveInTurn(QDOrderRateModel::kDoRateMethod, {gatewayAnswer("{}")});

    struct Case {
        std::optional<std::string> main, subs;
        const char* expectedData;
    };
    // Each text given is sent as a string field. nullopt leaves its key out entirely.
    const Case cases[] = {
        {R"({"serviceQualityScore":5})", R"([{"key":"k0"}])",
         R"({"orderId":"8888001","mainOrderRateInfo":"{\"serviceQualityScore\":5}","subOrderRateInfo":"[{\"key\":\"k0\"}]"})"},
        {std::nullopt, "[]", R"({"orderId":"8888001","subOrderRateInfo":"[]"})"},
        {"{}", std::nullopt, R"({"orderId":"8888001","mainOrderRateInfo":"{}"})"},
        {std::nullopt, std::nullopt, R"({"orderId":"8888001"})"},
    };
    for (const auto& c : cases) {
        // The request count is noted before each submit, so `at(n)` is that submit's own request.
        size_t n = server.requests().size();
        ASSERT_TRUE(submit(c.main, c.subs));
        auto sent = server.requests().at(n);
        EXPECT_EQ(sent.method, "POST");
        auto items = sent.formItems();
        EXPECT_EQ(items["api"], "kapi.order.doRate");
        EXPECT_EQ(items["v"], "2.0");
        EXPECT_EQ(businessData(sent), json(c.expectedData)) << c.expectedData;
        EXPECT_EQ(events->count("fail"), 0u);
        EXPECT_EQ(model->requestingMethod(), "kapi.order.doRate");
        // Same pointer as after the load: the submit does not rebuild the form.
        EXPECT_EQ(model->rateInfo(), form) << "a finished submit keeps the form";
    }
}

TEST_F(OrderRateModelTest, FailuresNameTheirMethodAndKeepTheForm) {
    serveInTurn(QDOrderRateModel::kGetRateInfoMethod, {gatewayAnswer(formWith(2, false))});
    ASSERT_TRUE(loadForm());
    auto form = model->rateInfo();

    // The part of the error code after "::" becomes the error's message, as checked below.
    serveInTurn(QDOrderRateModel::kDoRateMethod, {gatewayAnswer("{}", "RATE_FAILED::评价失败")});
    ASSERT_TRUE(submit("{}", "[]"));
    serveInTurn(QDOrderRateModel::kGetRateInfoMethod, {gatewayAnswer("{}", "26::请重新登录")});
    ASSERT_TRUE(loadForm());

    EXPECT_EQ(methods->methods, (std::vector<std::string>{"kapi.order.getOrderRateInfo", "kapi.order.doRate",
                                                           "kapi.order.getOrderRateInfo"}));
    EXPECT_EQ(events->count("fail"), 2u);
    auto submitError = std::dynamic_pointer_cast<QDErrorResponse>(events->errors.at(0));
    ASSERT_TRUE(submitError);
    // The first error is the submit's failure, the second the load's.
    EXPECT_EQ(submitError->msg(), "评价失败");
    auto loadError = std::dynamic_pointer_cast<QDErrorResponse>(events->errors.at(1));
    ASSERT_TRUE(loadError);
    // The load answer "26::请重新登录" asks the user to log in again.
    EXPECT_TRUE(loadError->isNeedReloginByUser());
    EXPECT_EQ(model->rateInfo(), form);

    // A transport failure is reported as well, with the method of its request.
    server.route("/rest/api3.do", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    ASSERT_TRUE(loadForm());
    EXPECT_EQ(methods->methods.back(), "kapi.order.getOrderRateInfo");
    EXPECT_EQ(model->rateInfo(), form);
}

TEST_F(OrderRateModelTest, TwoRequestsInFlightReportOnTheirOwn) {
    // The load's answer is held until the gate opens, so the submit, sent second, ends first.
    auto gate = serveHeld(QDOrderRateModel::kGetRateInfoMethod, gatewayAnswer(formWith(1, false)));
    serveInTurn(QDOrderRateModel::kDoRateMethod, {gatewayAnswer("{}")});
    model->getRateInfo();
    model->doRateWithMainOrderRateInfoSubOrderRateInfo("{}", "[]");
    ASSERT_TRUE(runUntil([&] { return methods->methods.size() == 1; }));
    // requestingMethod reflects the request that just ended, not the one sent last.
    EXPECT_EQ(methods->methods[0], "kapi.order.doRate");
    gate->open();
    ASSERT_TRUE(runUntil([&] { return methods->methods.size() == 2; }));
    EXPECT_EQ(methods->methods[1], "kapi.order.getOrderRateInfo");
    // The form exists once the held load has finished.
    EXPECT_TRUE(model->rateInfo());
}
