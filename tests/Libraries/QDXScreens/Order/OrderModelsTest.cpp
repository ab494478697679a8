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
const char* kBuildOrderForm = R"({"iType":"0","realData":{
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

// Fixture for the form tests; serve, load, sentData, sent, server and the events delegate all come
// from GatewayTest and are used unqualified below.
class OrderModels : public GatewayTest {
protected:
    // Builds a buy-now purchase (item "11", quantity 2, sku "s9", service "sv", activity "ac",
    // tgKey "tg", extra property zvn=z1), serves kBuildOrderForm and loads it, so each caller
    // starts from the parsed form with one finished event already counted.
    std::shared_ptr<QDOrderConfirmModel> loadedConfirmModel() {
        // The answer is queued before loadMore runs so the loopback gateway has it ready when the
        // request arrives.
        serve(kBuildOrderForm);
        auto info = QDCreateTradeInfo::initWithAuctionIdAndQuantityAndSelectedSkuIdAndServiceIdAndActivityIdAndtgKeyAndExtraProperty(
            "11", 2, "s9", "sv", "ac", "tg", {{"zvn", "z1"}});
        auto model = std::make_shared<QDOrderConfirmModel>(info);
        // The delegate is added before loading; otherwise the finished and failed counters would
        // miss this load.
        model->addDelegate(events);
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; a failed load still returns the model and the caller's own checks then fail.
        EXPECT_TRUE(load([&] { model->loadMore(0, false); }));
        return model;
    }

    QDOrderConfirmModel::CheckButton promotion(const QDOrderConfirmModel& model, size_t i) {
        // With kBuildOrderForm, index 0 is promA (on, price 5) and index 1 is promB (off, price
        // 3); at throws past the end, and a node of another type casts to a null pointer.
        return std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(model.createTradeData()->promInfo.at(i));
    }
};

TEST_F(OrderModels, ConfirmLoadSendsThePurchaseAndReadsTheForm) {
    auto model = loadedConfirmModel();
    ASSERT_EQ(events->finished, 1);
    Value sent = sentData();
    // Each purchase field goes out under its wire name, e.g. the chosen sku "s9" is sent as skuId
    // and the flag buyNow as the string "true".
    for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"buyNow", "true"}, {"itemId", "11"}, {"skuId", "s9"}, {"quantity", "2"},
             {"activityId", "ac"}, {"serviceId", "sv"}, {"tgKey", "tg"}})
        EXPECT_EQ(sent[key].asString(), std::optional<std::string>(value)) << key;
    // No cart is involved and no address has been chosen yet, so both keys are absent rather than
    // empty.
    EXPECT_FALSE(sent["cartIds"].asString());
    EXPECT_FALSE(sent["deliveryId"].asString());

    // iType "0" in the answer makes this the form kind of result.
    EXPECT_EQ(model->resultType(), 0);
    // The selected postage defaults to the first entry of the first deliver list: express at 10,
    // not ems at 20.
    EXPECT_EQ(model->selectedPostage()->shipping, std::optional<std::string>("express"));
    EXPECT_TRUE(model->helpPayCheckButton());
    // The form has only a helpPay switch in payInfo, so the secure-pay accessor finds nothing.
    EXPECT_FALSE(model->fortivaCheckButton());
    EXPECT_EQ(model->auctionQuantity(), 2);
    EXPECT_EQ(model->lastItemId(), std::optional<std::string>("11"));
    EXPECT_FLOAT_EQ(model->totalPostage(), 10.0f);
    // 110 matches the item price 100 plus the express postage 10.
    EXPECT_FLOAT_EQ(model->totalPrice(), 110.0f);

    // A different address goes into the purchase for the next load; the same one does not.
    model->setSelectedAddressId("d1");
    // d1 is already the form's address, so the purchase's selected address stays unset.
    EXPECT_FALSE(model->createTradeInfo()->selectedAddressId());
    model->setSelectedAddressId("d2");
    // The changed address is only sent on the next load, as deliveryId.
    ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
    EXPECT_EQ(sentData()["deliveryId"].asString(), std::optional<std::string>("d2"));
}

TEST_F(OrderModels, CartPurchaseSendsCartIds) {
    // iType "1" with an empty trade group list is a build-order result, not a form.
    serve(R"({"iType":"1","realData":{"tradeGroup":[]}})");
    auto model = std::make_shared<QDOrderConfirmModel>(QDCreateTradeInfo::initWithCartIds("c1,c2"));
    model->addDelegate(events);
    ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
    Value sent = sentData();
    EXPECT_EQ(sent["cartIds"].asString(), std::optional<std::string>("c1,c2"));
    // A cart purchase sends buyNow "false" and no itemId.
    EXPECT_EQ(sent["buyNow"].asString(), std::optional<std::string>("false"));
    EXPECT_FALSE(sent["itemId"].asString());
    EXPECT_EQ(model->resultType(), 1);
    // A type-1 answer leaves the form pointer null and fills buildOrderResult; with no trade
    // groups the total is zero.
    EXPECT_FALSE(model->createTradeData());
    EXPECT_TRUE(model->buildOrderResult());
    EXPECT_EQ(model->totalPrice(), 0.0);

    // A model that holds neither a form nor a result cannot be submitted: nothing is sent.
    auto submit = std::make_shared<QDOrderSubmitModel>(
        std::make_shared<QDOrderConfirmModel>(QDCreateTradeInfo::initWithCartIds("c1,c2")));
    submit->addDelegate(events);
    // The request count is taken first so the check after confirmBuy proves no request went out;
    // the refusal is reported only through the failed event.
    size_t before = server.requests().size();
    submit->confirmBuy();
    EXPECT_EQ(events->failed, 1);
    EXPECT_EQ(server.requests().size(), before);
}

// promA and promB share feature group "g", so at most one of them stays on.
TEST_F(OrderModels, GroupedSwitchesExcludeEachOtherAndMoveTheTotal) {
    auto model = loadedConfirmModel();
    auto a = promotion(*model, 0), b = promotion(*model, 1);
    ASSERT_TRUE(a->selected);
    ASSERT_FALSE(b->selected);
    model->checkButtonNodeSelected(b, true);  // came off, now on: +3; a goes off: -5
    EXPECT_FALSE(a->selected);
    // Changes are applied to the running total: 110 + 3 − 5 = 108.
    EXPECT_FLOAT_EQ(model->totalPrice(), 108.0f);
    model->checkButtonNodeSelected(b, false);  // switching off touches nothing else
    EXPECT_FALSE(a->selected);
    // 108 − 3 = 105; promA stays off, so the group can end with no switch on.
    EXPECT_FLOAT_EQ(model->totalPrice(), 105.0f);
}

TEST_F(OrderModels, ValidationComparesInputsThenWantsTheCheckCode) {
    auto model = loadedConfirmModel();
    auto& form = *model->createTradeData();
    auto mail2 = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(form.virtualInfo.at(1));
    mail2->value = "x@y";
    // mail's compareValid names mail2 through equalTo, and "a@b" against "x@y" fails.
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    ASSERT_TRUE(model->invalidInfo());
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonNotEqual);
    // Both nodes of the pair are reported, the node holding the validator first.
    EXPECT_EQ(model->invalidInfo()->invalidNodes(), (QDCreateOrderInvalidNodeInfo::Nodes{form.virtualInfo.at(0), mail2}));

    mail2->value = "a@b";
    // With the inputs equal again, the checkCode picture in extInfo makes a typed code the next
    // requirement; no nodes are attached to that reason.
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonCheckCode);
    EXPECT_TRUE(model->invalidInfo()->invalidNodes().empty());

    form.extInfo->setCheckCodeValue("abcd");
    EXPECT_TRUE(model->checkIfAllParamsLegal());
    // A passing check clears the invalid info left by the earlier failures.
    EXPECT_FALSE(model->invalidInfo());
}

TEST_F(OrderModels, SubmitPostsEveryOrderFieldAndKeepsTheAnswer) {
    auto confirm = loadedConfirmModel();
    // The code is typed so the submitted data carries it as checkCode.
    confirm->createTradeData()->extInfo->setCheckCodeValue("abcd");
    // Turning promB on also turns promA off through group "g"; only selected switches are posted,
    // so promB=1 is sent and promA is absent.
    confirm->checkButtonNodeSelected(promotion(*confirm, 1), true);
    auto submit = std::make_shared<QDOrderSubmitModel>(confirm);
    submit->addDelegate(events);
    // Served after the confirm model has loaded, so this answer belongs to the submit request.
    serve(R"({"bizOrderId":"o1"})");
    ASSERT_TRUE(load([&] { submit->loadMore(0, false); }));
    EXPECT_EQ(server.lastRequest().method, "POST");
    EXPECT_EQ(sent("api"), QDOrderSubmitModel::kMethod);
    Value sent = sentData();
    // itemId and token come from the form's hidden block, shipping from the selected postage,
    // addressId from the deliver list, zvn from the purchase's extra properties; ttid is not in
    // the form at all.
    for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"itemId", "11"}, {"token", "t1"}, {"shipping", "express"}, {"addressId", "d1"}, {"ttid", "ttid-1"},
             {"promB", "1"}, {"helpPay", "yes"}, {"mail", "a@b"}, {"memo", "hi"}, {"checkCode", "abcd"}, {"zvn", "z1"}})
        EXPECT_EQ(sent[key].asString(), std::optional<std::string>(value)) << key;
    EXPECT_FALSE(sent["promA"].asString());
    // True because the helpPay switch is still selected.
    EXPECT_TRUE(submit->helpPay());
    ASSERT_TRUE(submit->createOrderResult());
    EXPECT_EQ(submit->createOrderResult()->bizOrderId, std::optional<std::string>("o1"));

    // A refusal still keeps the answer's data; without the helpPay switch on, helpPay is NO.
    confirm->checkButtonNodeSelected(confirm->helpPayCheckButton(), false);
    // The second argument makes the gateway refuse the call while still returning the data object.
    serve(R"({"bizOrderId":"refused"})", "FAIL_BIZ::sold out");
    ASSERT_TRUE(load([&] { submit->confirmBuy(); }));
    // The counter was zero before, so the refusal counts as exactly one failure.
    EXPECT_EQ(events->failed, 1);
    // helpPay is recomputed on each submit, now with the switch off.
    EXPECT_FALSE(submit->helpPay());
    ASSERT_TRUE(submit->createOrderResult());
    EXPECT_EQ(submit->createOrderResult()->bizOrderId, std::optional<std::string>("refused"));
}

// A build-order result: payment switches "securityPay" and "helpPay" of one group and an
// ungrouped one; an extra label priced 1.5; two trade groups, the first with inputs tied
// by a compare validator at the group and order levels and a priced switch on an item.
const char* kBuildOrder = R"({"iType":"1","realData":{
  "address":{"deliverId":"d9"},
  "tradeHidden":{"token":"th","dup":"hidden"},
  "checkCode":"http://code/2.png",
  "payInfo":[
    {"type":"checkButton","key":"securityPay","value":"sp","feature":{"group":"pay"}},
    {"type":"checkButton","key":"helpPay","value":"hp","feature":{"group":"pay","checked":"checked"}},
    {"type":"checkButton","key":"other","value":"o","feature":{"checked":"checked"}}],
  "extInfo":[{"type":"label","key":"lbl","value":"l","feature":{"price":"1.5"}}],
  "tradeGroup":[
    {"extInfo":[{"type":"input","name":"邮箱","key":"mail","value":"a@b","validator":[{"type":"compareValid","equalTo":"mail2"}]}],
     "orderGroup":[{"extInfo":[{"type":"input","name":"确认邮箱","key":"mail2","value":"a@b"}],
                    "itemCell":[{"itemId":"i1","tPrice":"10.5","quantity":"2"},
                                {"itemId":"i2","tPrice":"4.5","quantity":"1",
                                 "extInfo":[{"type":"checkButton","key":"dup","value":"node","feature":{"checked":"checked","price":"2"}}]}]}]},
    {"orderGroup":[{"itemCell":[{"itemId":"i3","tPrice":"100","quantity":"3"}]}]}]}})";

// Fixture for answers of the build-order result kind.
class BuildOrderModels : public OrderModels {
protected:
    // A cart purchase of "c1" whose extra property is set after construction; other answers can
    // replace kBuildOrder.
    std::shared_ptr<QDOrderConfirmModel> loadedResult(const std::string& answer = kBuildOrder) {
        serve(answer);
        auto info = QDCreateTradeInfo::initWithCartIds("c1");
        info->setExtraProperties({{"zvn", "z1"}});
        auto model = std::make_shared<QDOrderConfirmModel>(info);
        model->addDelegate(events);
        EXPECT_TRUE(load([&] { model->loadMore(0, false); }));
        return model;
    }

    // In kBuildOrder index 0 is securityPay, 1 helpPay and 2 the ungrouped "other".
    static QDOrderConfirmModel::CheckButton pay(const QDOrderConfirmModel& model, size_t i) {
        return std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(model.buildOrderResult()->payInfo.at(i));
    }
    // mail2 sits in the first order group's extInfo, one level below mail in its trade group's
    // extInfo.
    static std::shared_ptr<QDCreateTradeNodeTypeInput> mail2(const QDOrderConfirmModel& model) {
        return std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(
            model.buildOrderResult()->tradeGroup.at(0)->orderGroup.at(0)->extInfo.at(0));
    }
};

TEST_F(BuildOrderModels, AResultIsReadWithItsTotalsAndPaymentSwitches) {
    auto model = loadedResult();
    ASSERT_EQ(model->resultType(), 1);
    ASSERT_TRUE(model->buildOrderResult());
    EXPECT_FALSE(model->createTradeData());
    // The secure-pay accessor returns the securityPay node itself, not a copy.
    EXPECT_EQ(model->fortivaCheckButton(), pay(*model, 0));
    EXPECT_EQ(model->helpPayCheckButton(), pay(*model, 1));
    // 6 = 2 (i1) + 1 (i2) + 3 (i3).
    EXPECT_EQ(model->auctionQuantity(), 6);
    // tPrice is added as given, not times quantity: i3 adds 100, not 300; lbl's 1.5 and the
    // checked dup switch's 2 are included.
    EXPECT_DOUBLE_EQ(model->totalPrice(), 1.5 + 10.5 + 4.5 + 2 + 100);
    // A result carries no postage until one is selected.
    EXPECT_EQ(model->totalPostage(), 0.0);
    EXPECT_EQ(model->lastItemId(), std::optional<std::string>("i3"));
    // Node lists: payment, extra, then group 1, its order, its second item cell.
    auto lists = model->buildOrderNodesArray();
    // Only levels that have an extInfo add a list: i1 and the second trade group have none.
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_EQ(lists[0], &model->buildOrderResult()->payInfo);
    // The fifth list is i2's extInfo, holding the dup switch.
    EXPECT_EQ(lists[4]->at(0)->keyText(), std::optional<std::string>("dup"));

    // Switching on a payment switch turns off the others of its feature group only.
    model->checkButtonNodeSelected(pay(*model, 0), true);
    EXPECT_FALSE(pay(*model, 1)->selected);
    EXPECT_TRUE(pay(*model, 2)->selected);
    // Switching securityPay off does not bring helpPay back on.
    model->checkButtonNodeSelected(pay(*model, 0), false);
    EXPECT_FALSE(pay(*model, 1)->selected);
    model->checkButtonNodeSelected(pay(*model, 2), true);  // no group: excludes nothing
    EXPECT_TRUE(pay(*model, 2)->selected);
    // helpPay on turns securityPay off but leaves the ungrouped switch alone.
    model->checkButtonNodeSelected(pay(*model, 1), true);
    EXPECT_FALSE(pay(*model, 0)->selected);
    EXPECT_TRUE(pay(*model, 2)->selected);

    // The last trade group without orders has no last item.
    auto empty = loadedResult(R"({"iType":"1","realData":{"tradeGroup":[
        {"orderGroup":[{"itemCell":[{"itemId":"x","quantity":"4"}]}]},{"groupTitle":"none"}]}})");
    EXPECT_FALSE(empty->lastItemId());
    // The quantity still counts the first group's item: 4.
    EXPECT_EQ(empty->auctionQuantity(), 4);
}

TEST_F(BuildOrderModels, ValidationWalksEveryLevelOfTheResult) {
    auto model = loadedResult();
    // Although kBuildOrder carries a checkCode picture, the untouched result passes without a
    // typed code.
    EXPECT_TRUE(model->checkIfAllParamsLegal());
    EXPECT_FALSE(model->invalidInfo());

    // A compare validator finds its partner in another level of the result.
    mail2(*model)->value = "x@y";
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    ASSERT_TRUE(model->invalidInfo());
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonNotEqual);
    // The description joins the names of both nodes of the pair.
    EXPECT_EQ(model->invalidInfo()->invalidReasonDescription(), "邮箱和确认邮箱必须相等");
    // Lookup by key reaches nodes at any level of the result.
    EXPECT_EQ(model->nodeForKey("mail2"), mail2(*model));

    // A passing check clears the earlier failure.
    mail2(*model)->value = "a@b";
    EXPECT_TRUE(model->checkIfAllParamsLegal());
    EXPECT_FALSE(model->invalidInfo());

    // A node's own failure comes first.
    auto required = loadedResult(R"({"iType":"1","realData":{"tradeGroup":[{"orderGroup":[{"itemCell":[
        {"extInfo":[{"type":"input","name":"身份证","key":"id","validator":[{"type":"requiredValid","required":"true"}]}]}]}]}]}})");
    EXPECT_FALSE(required->checkIfAllParamsLegal());
    EXPECT_EQ(required->invalidInfo()->reason(), QDCreateOrderInvalidReasonRequired);
    // The description is built from the node's name.
    EXPECT_EQ(required->invalidInfo()->invalidReasonDescription(), "身份证不能为空");
}

TEST_F(BuildOrderModels, SubmitSendsTheResultsFields) {
    auto confirm = loadedResult();
    // The result has no postage list, so address and postage are set directly: express at 8.
    confirm->setSelectedAddressAndPostage(QDModel::modelWithJSON<QDAddressAndPostageModel>(
        json(R"({"address":{"deliverId":"d9"},"postage":[{"shipping":"express","price":"8"}]})")));
    confirm->setSelectedPostage(confirm->selectedAddressAndPostage()->postage.at(0));
    auto submit = std::make_shared<QDOrderSubmitModel>(confirm);
    submit->addDelegate(events);
    // coinwellOrderId is one comma-separated string.
    serve(R"({"bizOrderId":"b1","coinwellOrderId":"p1,p2"})");

    // No code typed: the picture's address is never sent as the code.
    ASSERT_TRUE(load([&] { submit->confirmBuy(); }));
    ASSERT_EQ(events->failed, 0);
    EXPECT_EQ(sent("api"), QDOrderSubmitModel::kMethod);
    Value data = sentData();
    // Both tradeHidden and the item switch use key dup; the switch's "node" is what gets sent, not
    // "hidden".
    for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"token", "th"}, {"dup", "node"}, {"shipping", "express"}, {"addressId", "d9"}, {"ttid", "ttid-1"},
             {"helpPay", "hp"}, {"other", "o"}, {"lbl", "l"}, {"mail", "a@b"}, {"mail2", "a@b"}, {"zvn", "z1"}})
        EXPECT_EQ(data[key].asString(), std::optional<std::string>(value)) << key;
    // securityPay is off, so its key is absent; checkCode is absent because nothing was typed.
    EXPECT_TRUE(data["securityPay"].isNil());
    EXPECT_TRUE(data["checkCode"].isNil());
    EXPECT_TRUE(submit->helpPay());
    ASSERT_TRUE(submit->createOrderResult());
    // "p1,p2" is split at the comma into two ids.
    EXPECT_EQ(submit->createOrderResult()->coinwellOrderIdArray(), (std::vector<std::string>{"p1", "p2"}));

    // The secure-pay switch instead of help-pay, and a typed code.
    confirm->checkButtonNodeSelected(confirm->fortivaCheckButton(), true);
    confirm->buildOrderResult()->setCheckCodeValue("c0de");
    ASSERT_TRUE(load([&] { submit->confirmBuy(); }));
    data = sentData();
    EXPECT_EQ(data["securityPay"].asString(), std::optional<std::string>("sp"));
    EXPECT_TRUE(data["helpPay"].isNil());
    EXPECT_EQ(data["checkCode"].asString(), std::optional<std::string>("c0de"));
    EXPECT_FALSE(submit->helpPay());

    // A success without a data object is a failure with no result.
    serve("null");
    ASSERT_TRUE(load([&] { submit->confirmBuy(); }));
    EXPECT_EQ(events->failed, 1);
    // The earlier result b1 is dropped, not kept.
    EXPECT_FALSE(submit->createOrderResult());
}

TEST_F(BuildOrderModels, AnAnswerWithoutAnOrderFailsAndKeepsTheForm) {
    // This fixture still has the form loader of OrderModels.
    auto model = loadedConfirmModel();
    auto form = model->createTradeData();
    // A result with a non-object realData, a form with no realData, and a null body.
    for (const char* answer : {R"({"iType":"1","realData":"x"})", R"({"iType":"0"})", "null"}) {
        serve(answer);
        // The fixture's counter accumulates across loads, so each round compares against a
        // snapshot.
        int failed = events->failed;
        ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
        EXPECT_EQ(events->failed, failed + 1) << answer;
        // The same form object is kept and the result type stays 0.
        EXPECT_EQ(model->createTradeData(), form) << answer;
        EXPECT_EQ(model->resultType(), 0) << answer;
    }
    // A result replaces the form, and a form the result.
    auto result = loadedResult();
    // The form answer is queued inside the lambda, just before loadMore sends the request.
    ASSERT_TRUE(load([&] { serve(kBuildOrderForm); result->loadMore(0, false); }));
    EXPECT_TRUE(result->createTradeData());
    EXPECT_FALSE(result->buildOrderResult());
    EXPECT_EQ(result->resultType(), 0);
}

}  // namespace
