// The earlier order-confirm and order-submit models against a loopback gateway.
#include <gtest/gtest.h>

#include "GatewayTestSupport.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDOrderConfirmModel.h"
#include "Libraries/QDXScreens/Order/QDOrderSubmitModel.h"

namespace {

using namespace order_test;

// A form: two grouped promotion switches (one on, 5 yuan; one off, 3 yuan), a payment
// switch "helpPay", two inputs tied by a compare validator, a check code.
const char* kForm = R"({"iType":"0","realData":{
  "hidden":{"itemId":"11","token":"t1"},
  "itemInfo":{"price":"100.00","quantity":"2"},
  "deliverList":[{"address":{"deliverId":"d1"},"postage":[{"price":"10","shipping":"express"},{"price":"20","shipping":"ems"}]}],
  "promInfo":[
    {"type":"checkButton","key":"promA","value":"1","feature":{"type":"checkButton","checked":"checked","group":"g","price":"5"}},
    {"type":"checkButton","key":"promB","value":"1","feature":{"type":"checkButton","group":"g","price":"3"}}],
  "payInfo":[{"type":"checkButton","key":"helpPay","value":"yes","feature":{"type":"checkButton","checked":"checked"}}],
  "virtualInfo":[
    {"type":"input","key":"mail","value":"a@b","validator":[{"type":"compareValid","equalTo":"mail2"}]},
    {"type":"input","key":"mail2","value":"a@b"}],
  "extInfo":{"ext":[{"type":"input","key":"memo","value":"hi"}],"checkCode":"http://code/1.png"}}})";

class OrderModels : public GatewayTest {
protected:
    std::shared_ptr<QDOrderConfirmModel> loadedConfirmModel() {
        serve(kForm);
        auto info = QDCreateTradeInfo::initWithAuctionIdAndQuantityAndSelectedSkuIdAndServiceIdAndActivityIdAndtgKeyAndExtraProperty(
            "11", 2, "s9", "sv", "ac", "tg", {{"zvn", "z1"}});
        auto model = std::make_shared<QDOrderConfirmModel>(info);
        model->addDelegate(events);
        EXPECT_TRUE(load([&] { model->loadMore(0, false); }));
        return model;
    }

    QDOrderConfirmModel::CheckButton promotion(const QDOrderConfirmModel& model, size_t i) {
        return std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(model.createTradeData()->promInfo.at(i));
    }
};

TEST_F(OrderModels, ConfirmLoadSendsThePurchaseAndReadsTheForm) {
    auto model = loadedConfirmModel();
    ASSERT_EQ(events->finished, 1);
    Value sent = sentData();
    for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"buyNow", "true"}, {"itemId", "11"}, {"skuId", "s9"}, {"quantity", "2"},
             {"activityId", "ac"}, {"serviceId", "sv"}, {"tgKey", "tg"}})
        EXPECT_EQ(sent[key].asString(), std::optional<std::string>(value)) << key;
    EXPECT_FALSE(sent["cartIds"].asString());
    EXPECT_FALSE(sent["deliveryId"].asString());

    EXPECT_EQ(model->resultType(), 0);
    EXPECT_EQ(model->selectedPostage()->shipping, std::optional<std::string>("express"));
    EXPECT_TRUE(model->helpPayCheckButton());
    EXPECT_FALSE(model->fortivaCheckButton());
    EXPECT_EQ(model->auctionQuantity(), 2);
    EXPECT_EQ(model->lastItemId(), std::optional<std::string>("11"));
    EXPECT_FLOAT_EQ(model->totalPostage(), 10.0f);
    EXPECT_FLOAT_EQ(model->totalPrice(), 110.0f);

    // A different address goes into the purchase for the next load; the same one does not.
    model->setSelectedAddressId("d1");
    EXPECT_FALSE(model->createTradeInfo()->selectedAddressId());
    model->setSelectedAddressId("d2");
    ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
    EXPECT_EQ(sentData()["deliveryId"].asString(), std::optional<std::string>("d2"));
}

TEST_F(OrderModels, CartPurchaseSendsCartIdsAndBuildOrderAnswersAreNotRead) {
    serve(R"({"iType":"1","realData":{"tradeGroup":[]}})");
    auto model = std::make_shared<QDOrderConfirmModel>(QDCreateTradeInfo::initWithCartIds("c1,c2"));
    model->addDelegate(events);
    ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
    Value sent = sentData();
    EXPECT_EQ(sent["cartIds"].asString(), std::optional<std::string>("c1,c2"));
    EXPECT_EQ(sent["buyNow"].asString(), std::optional<std::string>("false"));
    EXPECT_FALSE(sent["itemId"].asString());
    EXPECT_EQ(model->resultType(), 1);
    EXPECT_FALSE(model->createTradeData());
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    EXPECT_EQ(model->totalPrice(), 0.0f);

    auto submit = std::make_shared<QDOrderSubmitModel>(model);
    submit->addDelegate(events);
    size_t before = server.requests().size();
    submit->confirmBuy();
    EXPECT_EQ(events->failed, 1);
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(OrderModels, GroupedSwitchesExcludeEachOtherAndMoveTheTotal) {
    auto model = loadedConfirmModel();
    auto a = promotion(*model, 0), b = promotion(*model, 1);
    ASSERT_TRUE(a->selected);
    ASSERT_FALSE(b->selected);
    model->checkButtonNodeSelected(b, true);  // came off, now on: +3; a goes off: -5
    EXPECT_FALSE(a->selected);
    EXPECT_FLOAT_EQ(model->totalPrice(), 108.0f);
    model->checkButtonNodeSelected(b, false);  // switching off touches nothing else
    EXPECT_FALSE(a->selected);
    EXPECT_FLOAT_EQ(model->totalPrice(), 105.0f);
}

TEST_F(OrderModels, ValidationComparesInputsThenWantsTheCheckCode) {
    auto model = loadedConfirmModel();
    auto& form = *model->createTradeData();
    auto mail2 = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(form.virtualInfo.at(1));
    mail2->value = "x@y";
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    ASSERT_TRUE(model->invalidInfo());
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonNotEqual);
    EXPECT_EQ(model->invalidInfo()->invalidNodes(), (QDCreateOrderInvalidNodeInfo::Nodes{form.virtualInfo.at(0), mail2}));

    mail2->value = "a@b";
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonCheckCode);
    EXPECT_TRUE(model->invalidInfo()->invalidNodes().empty());

    form.extInfo->setCheckCodeValue("abcd");
    EXPECT_TRUE(model->checkIfAllParamsLegal());
    EXPECT_FALSE(model->invalidInfo());
}

TEST_F(OrderModels, SubmitPostsEveryOrderFieldAndKeepsTheAnswer) {
    auto confirm = loadedConfirmModel();
    confirm->createTradeData()->extInfo->setCheckCodeValue("abcd");
    confirm->checkButtonNodeSelected(promotion(*confirm, 1), true);
    auto submit = std::make_shared<QDOrderSubmitModel>(confirm);
    submit->addDelegate(events);
    serve(R"({"orderIds":"o1"})");
    ASSERT_TRUE(load([&] { submit->loadMore(0, false); }));
    EXPECT_EQ(server.lastRequest().method, "POST");
    EXPECT_EQ(sent("api"), QDOrderSubmitModel::kMethod);
    Value sent = sentData();
    for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"itemId", "11"}, {"token", "t1"}, {"shipping", "express"}, {"addressId", "d1"}, {"ttid", "ttid-1"},
             {"promB", "1"}, {"helpPay", "yes"}, {"mail", "a@b"}, {"memo", "hi"}, {"checkCode", "abcd"}, {"zvn", "z1"}})
        EXPECT_EQ(sent[key].asString(), std::optional<std::string>(value)) << key;
    EXPECT_FALSE(sent["promA"].asString());
    EXPECT_TRUE(submit->helpPay());
    EXPECT_EQ(submit->createOrderResult()["orderIds"].asString(), std::optional<std::string>("o1"));

    // A refusal still keeps the answer's data; without the helpPay switch on, helpPay is NO.
    confirm->checkButtonNodeSelected(confirm->helpPayCheckButton(), false);
    serve(R"({"reason":"sold out"})", "FAIL_BIZ::sold out");
    ASSERT_TRUE(load([&] { submit->confirmBuy(); }));
    EXPECT_EQ(events->failed, 1);
    EXPECT_FALSE(submit->helpPay());
    EXPECT_EQ(submit->createOrderResult()["reason"].asString(), std::optional<std::string>("sold out"));
}

}  // namespace
