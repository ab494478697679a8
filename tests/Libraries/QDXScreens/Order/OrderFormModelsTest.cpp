// The confirm-order form's models (load, read, groups, totals, checks, submit) and the
// created-order result, against a loopback gateway.
#include <gtest/gtest.h>

#include "GatewayTestSupport.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderResult.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDXOrderConfirmModel.h"
#include "Libraries/QDXScreens/Order/QDXOrderSubmitModel.h"
#include "Platform/Foundation/NSString.h"

namespace {

using namespace order_test;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Promotions: two switches of group "g" (the first on, 5 yuan; the second off, 3
// yuan). Payment: a "helpPay" switch, two "securityPay" switches and a "securityPay"
// input. Virtual goods: two inputs tied by a compare validator. Messages and a check code.
const char* kForm = R"({
  "hidden":{"itemId":"11","token":"t1","memo":"from hidden"},
  "itemInfo":{"price":"100.00","quantity":"2","title":"T"},
  "deliverList":[{"address":{"deliverId":"d1"},"postage":[{"price":"10","shipping":"express"},{"price":"20","shipping":"ems"}]},
                 {"address":{"deliverId":"d2"},"postage":[{"price":"30","shipping":"post"}]}],
  "promInfo":[
    {"type":"checkButton","key":"promA","value":"1","feature":{"checked":"checked","group":"g","price":"5"}},
    {"type":"checkButton","key":"promB","value":"1","feature":{"group":"g","price":"3"}}],
  "payInfo":[
    {"type":"checkButton","key":"securityPay","value":"a","feature":{"checked":"checked"}},
    {"type":"checkButton","key":"helpPay","value":"yes","feature":{"checked":"checked"}},
    {"type":"checkButton","key":"securityPay","value":"b","feature":{"checked":"checked"}},
    {"type":"input","key":"securityPay","value":"typed"}],
  "virtualInfo":[
    {"type":"input","name":"邮箱","key":"mail","value":"a@b","validator":[{"type":"compareValid","equalTo":"mail2"}]},
    {"type":"input","name":"确认邮箱","key":"mail2","value":"a@b"}],
  "extInfo":{"ext":[{"type":"input","key":"memo","value":"hi"}],"checkCode":"http://code/1.png"}})";

// Pairs the loopback gateway from GatewayTest with the purchase that every confirm model in these
// tests is built on.
class FormModels : public GatewayTest {
protected:
    // Item "11" with SKU "s9"; tests may change or replace it before a model is created, since
    // models take it at construction.
    std::shared_ptr<QDCreateTradeInfo> purchase = QDCreateTradeInfo::initWithAuctionIdAndSelectedSkuId("11", "s9");

    // Registers the shared events delegate so its finished and failed counts and its last error
    // reflect this model.
    std::shared_ptr<QDXOrderConfirmModel> confirmModel() {
        auto model = std::make_shared<QDXOrderConfirmModel>(purchase);
        model->addDelegate(events);
        return model;
    }

    // The server must be set up before loadMore, because the request goes out inside load(); the
    // EXPECT records a load that never completes.
    std::shared_ptr<QDXOrderConfirmModel> loaded(const std::string& form = kForm) {
        serve(form);
        auto model = confirmModel();
        EXPECT_TRUE(load([&] { model->loadMore(0, false); }));
        return model;
    }

    // Returns null when the node at i is not a switch; at() throws when i is out of range.
    static QDXOrderConfirmModel::CheckButton button(const QDCreateTradeNodes& nodes, size_t i) {
        return std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(nodes.at(i));
    }
    static std::shared_ptr<QDCreateTradeNodeTypeInput> input(const QDCreateTradeNodes& nodes, size_t i) {
        return std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(nodes.at(i));
    }
};

// ---------------------------------------------------------------- loading

TEST_F(FormModels, LoadSendsThePurchaseAsTheFormRequest) {
    // Each case edits a fresh purchase, then checks the request's data for the expected pairs and
    // for the keys that must be absent.
    struct Case {
        const char* name;
        std::function<void(QDCreateTradeInfo&)> change;
        Pairs expected;
        std::vector<std::string> absent;
    } cases[] = {
        {"first load", [](QDCreateTradeInfo&) {},
         {{"address", "default"}, {"includeDeliver", "false"}, {"itemId", "11"}, {"skuId", "s9"}, {"quantity", "1"}},
         {"tgKey", "includeCheckCode"}},
        {"chosen address, group buy, quantity",
         [](QDCreateTradeInfo& p) {
             p.setSelectedAddressId("d7");
             // "swarmKey" is sent as "tgKey"; neither extra key goes out under its own name.
             p.setExtraProperties({{"swarmKey", "K"}, {"zvn", "z"}});
             // Quantity is sent as its decimal text, "12".
             p.setQuantity(12);
         },
         {{"address", "d7"}, {"tgKey", "K"}, {"quantity", "12"}, {"includeDeliver", "false"}},
         {"includeCheckCode", "zvn", "swarmKey"}},
        {"item without SKU, extra pairs without a group-buy key",
         [](QDCreateTradeInfo& p) {
             // Without a SKU the skuId key is left out entirely rather than sent empty.
             p.setSkuId(std::nullopt);
             p.setExtraProperties({{"zvn", "z"}});
         },
         {{"itemId", "11"}, {"address", "default"}},
         {"skuId", "tgKey", "includeCheckCode"}},
        {"no item", [](QDCreateTradeInfo& p) { p.setItemId(std::nullopt); }, {{"quantity", "1"}}, {"itemId"}},
    };
    // The purchase is rebuilt for every case so that one case's address, quantity or extras cannot
    // reach the next.
    for (auto& c : cases) {
        purchase = QDCreateTradeInfo::initWithAuctionIdAndSelectedSkuId("11", "s9");
        c.change(*purchase);
        loaded();
        EXPECT_EQ(sent("api"), "kapi.trade.queryTradeBuy") << c.name;
        Value data = sentData();
        for (auto& [key, value] : c.expected) EXPECT_EQ(data[key].asString(), QDText(value)) << c.name << " " << key;
        // Absent keys must read as nil, not as an empty string.
        for (auto& key : c.absent) EXPECT_TRUE(data[key].isNil()) << c.name << " " << key;
    }
}

// A second loadMore while a query is in flight is dropped rather than queued.
TEST_F(FormModels, ALoadWhileOneRunsSendsNothing) {
    serve(kForm);
    auto model = confirmModel();
    ASSERT_TRUE(load([&] {
        model->loadMore(0, false);
        model->loadMore(0, false);  // before the first reports its start
    }));
    // Waits until the one request has ended, so a late second request would be counted below.
    runUntil([&] { return model->queryTradeRequest() && !model->queryTradeRequest()->isRunning(); });
    EXPECT_EQ(server.requestCount(), 1u);
    // Only one finished event: the dropped call reports nothing.
    EXPECT_EQ(events->finished, 1);
    // Once it has ended, the next load goes out.
    ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
    EXPECT_EQ(server.requestCount(), 2u);
}

// Business failures and answers whose data is null or not an object each count as one failure and
// leave the loaded form untouched.
TEST_F(FormModels, AFailedOrEmptyAnswerKeepsTheForm) {
    auto model = loaded();
    auto form = model->createTradeData();
    for (auto [data, ret] : std::vector<std::pair<std::string, std::string>>{
             {R"({"x":1})", "FAIL_BIZ::no"}, {"null", "SUCCESS::ok"}, {R"("text")", "SUCCESS::ok"}}) {
        serve(data, ret);
        // The failure count is read before each load so that every iteration checks exactly one
        // new failure.
        int failed = events->failed;
        ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
        EXPECT_EQ(events->failed, failed + 1) << data;
        // Same pointer, not just equal contents: a failed answer does not replace the form.
        EXPECT_EQ(model->createTradeData(), form) << data;
        // The delivery choice made on the first load also survives.
        EXPECT_EQ(model->selectedPostage()->shipping, QDText("express"));
    }
    ASSERT_TRUE(events->lastError);
    // The last error comes from the request layer's error domain.
    EXPECT_EQ(events->lastError->domain(), QDSDKRequestModel::kRequestErrorDomain);
}

// ---------------------------------------------------------------- reading

TEST_F(FormModels, ReadingRemovesEverySecurePaySwitchAndChoosesTheFirstDelivery) {
    auto model = loaded();
    const auto& pay = model->createTradeData()->payInfo;
    // kForm's payInfo has four entries; both securityPay switches are removed while the helpPay
    // switch and the securityPay input remain, leaving 2.
    ASSERT_EQ(pay.size(), 2u);  // both switches gone; the input of that key stays
    EXPECT_EQ(pay[0]->keyText(), QDText("helpPay"));
    EXPECT_TRUE(pay[1]->isMemberOfClass(QDCreateTradeNodeTypeInput::staticClass()));
    // The first delivery entry and its first postage are chosen: d1 with express.
    EXPECT_EQ(model->selectedAddressAndPostage()->address->deliverId, QDText("d1"));
    EXPECT_EQ(model->selectedPostage()->shipping, QDText("express"));
    // The quantity comes from itemInfo ("2"), not from the purchase's quantity.
    EXPECT_EQ(model->auctionQuantity(), 2);

    // An answer without delivery entries keeps the previous choice; one with an entry
    // without postage takes the entry and keeps the postage.
    serve(R"({"payInfo":[],"itemInfo":{"price":"1"}})");
    ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
    EXPECT_EQ(model->selectedAddressAndPostage()->address->deliverId, QDText("d1"));
    EXPECT_EQ(model->selectedPostage()->shipping, QDText("express"));
    // This entry has an empty postage list, so the address changes to d3 while the express postage
    // from before is kept.
    serve(R"({"deliverList":[{"address":{"deliverId":"d3"},"postage":[]}]})");
    ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
    EXPECT_EQ(model->selectedAddressAndPostage()->address->deliverId, QDText("d3"));
    EXPECT_EQ(model->selectedPostage()->shipping, QDText("express"));
    // Without itemInfo only the kept express postage of 10 counts.
    EXPECT_EQ(model->totalPrice(), 10.0);  // no item summary: the postage alone
}

// Groups hold only switches that have a group; the grouped cell and the switch without a group are
// left out.
TEST_F(FormModels, GroupsCollectExactSwitchesWithAGroupInFormOrder) {
    auto model = loaded(R"({
      "promInfo":[{"type":"checkButton","key":"p1","feature":{"group":"g"}},
                  {"type":"checkButton","key":"p2","feature":{}},
                  {"type":"cell","value":"c","feature":{"group":"g"}}],
      "virtualInfo":[{"type":"checkButton","key":"v1","feature":{"group":"g"}}],
      "payInfo":[{"type":"checkButton","key":"y1","feature":{"group":"h"}},
                 {"type":"checkButton","key":"y2","feature":{"group":"g"}}],
      "extInfo":{"ext":[{"type":"checkButton","key":"e1","feature":{"group":"g"}}]}})");
    std::map<std::string, std::vector<std::string>> keys;
    for (auto& [group, members] : model->groupNode())
        for (auto& m : members) keys[group].push_back(*m->key);
    // Members come promInfo first, then payInfo, then extInfo, then virtualInfo, so v1 comes after
    // e1.
    EXPECT_EQ(keys, (std::map<std::string, std::vector<std::string>>{{"g", {"p1", "y2", "e1", "v1"}}, {"h", {"y1"}}}));
    // p2 has an empty feature, so it is in no group.
    EXPECT_FALSE(model->checkIfNodeInGroup(button(model->createTradeData()->promInfo, 1)));
    EXPECT_TRUE(model->checkIfNodeInGroup(button(model->createTradeData()->payInfo, 0)));
}

TEST_F(FormModels, SwitchingOnOneOfAGroupTurnsTheOthersOff) {
    auto model = loaded();
    auto a = button(model->createTradeData()->promInfo, 0), b = button(model->createTradeData()->promInfo, 1);
    ASSERT_TRUE(a->selected);
    ASSERT_FALSE(b->selected);
    // Turning b on turns a off, because they share group "g".
    model->checkButtonNodeSelected(b, true);
    EXPECT_FALSE(a->selected);
    EXPECT_TRUE(b->selected);
    // Turning the selected switch off does not turn a previous member back on, so a group can end
    // up with none on.
    model->checkButtonNodeSelected(b, false);  // switching off turns nothing on
    EXPECT_FALSE(a->selected);
    EXPECT_FALSE(b->selected);
}

// ---------------------------------------------------------------- totals

TEST_F(FormModels, TotalPriceTable) {
    // Total = item price (promPrice when given) + postage + the change in switch prices against
    // how the server sent them.
    struct Case {
        const char* name;
        std::string item;     // the itemInfo object
        std::string postage;  // the deliverList array
        // Turning A (5.00) off takes 5 away and turning B (3.00) on adds 3: 100 + 10 − 5 + 3 =
        // 108, while switches left as served give 110.
        bool turnOffA, turnOnB;
        const char* expected;
    } cases[] = {
        {"item, postage, one switch off, one on", R"({"price":"100.00"})", R"([{"postage":[{"price":"10.00"}]}])",
         true, true, "108.00"},
        {"switches as they came", R"({"price":"100.00"})", R"([{"postage":[{"price":"10.00"}]}])", false, false,
         "110.00"},
        {"promotional price instead of price", R"({"price":"100.00","promPrice":"80.50"})",
         R"([{"postage":[{"price":"10.00"}]}])", false, false, "90.50"},
        {"no postage counts 0", R"({"price":"100.00"})", "[]", false, false, "100.00"},
        {"large amounts keep their cents", R"({"price":"16777217.01"})", R"([{"postage":[{"price":"0.02"}]}])",
         false, false, "16777217.03"},
    };
    // Each case loads its own form, so the switch changes of one case do not carry over.
    for (auto& c : cases) {
        std::string form = R"({"itemInfo":)" + c.item + R"(,"deliverList":)" + c.postage + R"(,"promInfo":[
          {"type":"checkButton","key":"a","value":"1","feature":{"checked":"checked","price":"5.00"}},
          {"type":"checkButton","key":"b","value":"1","feature":{"price":"3.00"}}]})";
        auto model = loaded(form);
        auto& prom = model->createTradeData()->promInfo;
        // Changes go through the model, not the selected field, so the group and total logic runs.
        if (c.turnOffA) model->checkButtonNodeSelected(button(prom, 0), false);
        if (c.turnOnB) model->checkButtonNodeSelected(button(prom, 1), true);
        // Formatted to two places so that the double sum compares as money text, e.g. 16777217.01
        // + 0.02 as "16777217.03".
        EXPECT_EQ(NSString::stringWithFormat("%.2f", model->totalPrice()), c.expected) << c.name;
    }
}

// ---------------------------------------------------------------- checks

TEST_F(FormModels, ComparedInputsMustBeEqual) {
    auto model = loaded();
    auto& virt = model->createTradeData()->virtualInfo;
    auto mail = input(virt, 0), mail2 = input(virt, 1);
    // Changing one side makes the compare validator on mail fail.
    mail2->value = "x@y";
    EXPECT_FALSE(model->checkCompareNodes());
    ASSERT_TRUE(model->invalidInfo());
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonNotEqual);
    // Both inputs are reported, the one with the validator first.
    EXPECT_EQ(model->invalidInfo()->invalidNodes(), (QDCreateOrderInvalidNodeInfo::Nodes{mail, mail2}));
    // The description joins both inputs' names.
    EXPECT_EQ(model->invalidInfo()->invalidReasonDescription(), "邮箱和确认邮箱必须相等");
    // A value that is missing does not count as equal to one that is present.
    mail2->value = std::nullopt;  // a missing value is unequal
    EXPECT_FALSE(model->checkCompareNodes());
    mail2->value = "a@b";
    EXPECT_TRUE(model->checkCompareNodes());
    // Key look-up finds the node in virtualInfo; an unknown key returns null.
    EXPECT_EQ(model->nodeForKey("mail2"), mail2);
    EXPECT_FALSE(model->nodeForKey("nothing"));

    // A compare validator naming a missing key, or a node that is no input, is skipped.
    auto other = loaded(R"({"virtualInfo":[
      {"type":"input","key":"a","value":"1","validator":[{"type":"compareValid","equalTo":"none"},
                                                        {"type":"compareValid","equalTo":"sw"}]},
      {"type":"checkButton","key":"sw","value":"2","feature":{}}]})");
    // Both validators are skipped: "none" names no node and "sw" names a switch, so the check
    // passes.
    EXPECT_TRUE(other->checkCompareNodes());
    EXPECT_TRUE(other->checkIfAllParamsLegal());
}

TEST_F(FormModels, WholeFormCheck) {
    // Without a form: NO, and the previous failure stays.
    auto empty = confirmModel();
    // An earlier failure, kept only to show that a model without a form does not overwrite it.
    auto earlier = std::make_shared<QDCreateOrderInvalidNodeInfo>(3, QDCreateOrderInvalidNodeInfo::Nodes{});
    empty->setInvalidInfo(earlier);
    // Without a form the check fails at once, before any node is looked at.
    EXPECT_FALSE(empty->checkIfAllParamsLegal());
    EXPECT_EQ(empty->invalidInfo(), earlier);

    auto model = loaded(R"({
      "promInfo":[{"type":"input","name":"姓名","key":"n","validator":[{"type":"requiredValid","required":"true"}]}],
      "virtualInfo":[{"type":"input","name":"号码","key":"m","value":"12345","validator":[{"type":"lengthValid","maxLength":"3"}]}],
      "extInfo":{"checkCode":"http://code/1.png"}})");
    auto& form = *model->createTradeData();
    // promInfo is checked before virtualInfo, so the missing required name is reported first.
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    EXPECT_EQ(model->invalidInfo()->invalidNodes().at(0), form.promInfo[0]);  // the first failing node
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonRequired);
    input(form.promInfo, 0)->value = "王";
    // "12345" is five characters, over the maxLength of 3.
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonLength);
    input(form.virtualInfo, 0)->value = "123";
    // A form whose extInfo has a check-code image needs a typed code once every node passes.
    EXPECT_FALSE(model->checkIfAllParamsLegal());  // every node passes; the check code is missing
    EXPECT_EQ(model->invalidInfo()->reason(), QDCreateOrderInvalidReasonCheckCode);
    EXPECT_EQ(model->invalidInfo()->invalidReasonDescription(), "验证码不能为空");
    // An empty code counts as missing.
    form.extInfo->setCheckCodeValue("");
    EXPECT_FALSE(model->checkIfAllParamsLegal());
    form.extInfo->setCheckCodeValue("ab12");
    EXPECT_TRUE(model->checkIfAllParamsLegal());
    // A passing check clears the failure recorded earlier.
    EXPECT_FALSE(model->invalidInfo());
}

TEST_F(FormModels, ChoosingAnotherAddressIsKeptForTheNextLoad) {
    auto model = confirmModel();
    // Before any load there is no current address, so the id is written to the purchase for the
    // next load.
    model->setSelectedAddressId("d1");  // no current address: always different
    EXPECT_EQ(purchase->selectedAddressId(), QDText("d1"));
    purchase->setSelectedAddressId(std::nullopt);
    model = loaded();
    // d1 is already the loaded delivery choice, so setting it again leaves the purchase's id
    // unset.
    model->setSelectedAddressId("d1");
    EXPECT_FALSE(purchase->selectedAddressId());
    model->setSelectedAddressId("d2");
    EXPECT_EQ(purchase->selectedAddressId(), QDText("d2"));
    ASSERT_TRUE(load([&] { model->loadMore(0, false); }));
    // The next query sends the chosen id as "address" in place of "default".
    EXPECT_EQ(sentData()["address"].asString(), QDText("d2"));
}

// ---------------------------------------------------------------- submitting

TEST_F(FormModels, SubmitSendsEveryFieldInOrder) {
    // These extra pairs are added after every form field, so "zvn" here replaces the node's
    // "node".
    purchase->setExtraProperties({{"swarmKey", "K"}, {"zvn", "z1"}});
    // Keys repeated across sections show which source wins: node pairs replace hidden ones, later
    // sections replace earlier ones, and the chosen postage replaces the hidden shipping.
    auto confirm = loaded(R"({
      "hidden":{"itemId":"11","dup":"hidden","shipping":"hidden","ttid":"hidden"},
      "deliverList":[{"address":{"deliverId":"d1"},"postage":[{"price":"10","shipping":"express"}]}],
      "promInfo":[{"type":"checkButton","key":"dup","value":"prom","feature":{"checked":"checked"}},
                  {"type":"checkButton","key":"p2","value":"x","feature":{"checked":"checked"}},
                  {"type":"checkButton","key":"zvn","value":"node","feature":{"checked":"checked"}}],
      "virtualInfo":[{"type":"input","key":"p2","value":"virtual"},{"type":"input","key":"v3","value":"v"}],
      "payInfo":[{"type":"checkButton","key":"v3","value":"pay","feature":{"checked":"checked"}},
                 {"type":"checkButton","key":"securityPay","value":"true","feature":{"checked":"checked"}}],
      "extInfo":{"ext":[{"type":"input","key":"v3","value":"message"},{"type":"input","key":"checkCode","value":"node"}],
                 "checkCode":"http://code/1.png"}})");
    // The submit model reads the confirm model's form when it sends, not when it is constructed.
    auto submit = std::make_shared<QDXOrderSubmitModel>(confirm);
    submit->addDelegate(events);
    serve(R"({"coinwellOrderId":"11,12","secrityPay":"true","bizOrderId":"b1"})");

    // No check code typed: the node's "checkCode" pair stands.
    ASSERT_TRUE(load([&] { submit->loadMore(0, false); }));
    EXPECT_EQ(sent("api"), "kapi.trade.createTradeOrder");
    EXPECT_EQ(sent("v"), "*");
    Value data = sentData();
    // p2 goes from the prom switch "x" to "virtual"; v3 ends as the extInfo "message" after the
    // virtual and pay values.
    for (auto& [key, value] : Pairs{{"itemId", "11"}, {"dup", "prom"}, {"shipping", "express"}, {"addressId", "d1"},
                                    {"ttid", "ttid-1"}, {"p2", "virtual"}, {"v3", "message"}, {"checkCode", "node"},
                                    {"swarmKey", "K"}, {"zvn", "z1"}})
        EXPECT_EQ(data[key].asString(), QDText(value)) << key;
    // The securityPay switch was removed on reading, so no pair of that key is sent.
    EXPECT_TRUE(data["securityPay"].isNil());
    // The comma-separated order id is split into "11" and "12".
    EXPECT_EQ(submit->createOrderResult()->coinwellOrderIdArray(), (std::vector<std::string>{"11", "12"}));
    EXPECT_TRUE(submit->createOrderResult()->isSecrityPaySelected());

    // A typed check code comes after the nodes; the state is read afresh on each submit.
    confirm->createTradeData()->extInfo->setCheckCodeValue("ab12");
    // With no postage chosen, the hidden shipping value is no longer overridden and is sent.
    confirm->setSelectedPostage(nullptr);
    serve(R"({"coinwellOrderId":"13"})");
    ASSERT_TRUE(load([&] { submit->loadMore(0, false); }));
    data = sentData();
    EXPECT_EQ(data["checkCode"].asString(), QDText("ab12"));
    EXPECT_EQ(data["shipping"].asString(), QDText("hidden"));
    EXPECT_EQ(submit->createOrderResult()->coinwellOrderIdArray(), (std::vector<std::string>{"13"}));
    // The new answer replaces the result; it has no secrityPay, so that flag reads false.
    EXPECT_FALSE(submit->createOrderResult()->isSecrityPaySelected());
}

TEST_F(FormModels, SubmitSendsOnceAndKeepsTheLastGoodAnswer) {
    auto confirm = loaded();
    auto submit = std::make_shared<QDXOrderSubmitModel>(confirm);
    submit->addDelegate(events);
    serve(R"({"coinwellOrderId":"21"})");
    size_t before = server.requestCount();
    // The second loadMore comes while the first submit is still running and sends nothing.
    ASSERT_TRUE(load([&] {
        submit->loadMore(0, false);
        submit->loadMore(0, false);  // a second tap on confirm
    }));
    runUntil([&] { return !submit->buyRequest()->isRunning(); });
    EXPECT_EQ(server.requestCount(), before + 1);
    // kForm asks for a check code, but none is typed and it has no checkCode node, so no pair is
    // sent.
    EXPECT_TRUE(sentData()["checkCode"].isNil());  // asked for, but nothing typed
    // The securityPay input survives reading, while both securityPay switches were removed.
    EXPECT_EQ(sentData()["securityPay"].asString(), QDText("typed"));  // the input; the switches are gone
    auto result = submit->createOrderResult();
    ASSERT_TRUE(result);

    // A refusal and an answer without data fail and keep the result.
    for (auto [data, ret] : std::vector<std::pair<std::string, std::string>>{
             {R"({"coinwellOrderId":"99"})", "FAIL_BIZ::sold out"}, {"null", "SUCCESS::ok"}}) {
        serve(data, ret);
        int failed = events->failed;
        ASSERT_TRUE(load([&] { submit->loadMore(0, false); }));
        EXPECT_EQ(events->failed, failed + 1) << ret;
        EXPECT_EQ(submit->createOrderResult(), result) << ret;
    }

    // A confirm model without a form cannot be submitted: nothing is sent.
    auto bare = std::make_shared<QDXOrderSubmitModel>(confirmModel());
    bare->addDelegate(events);
    before = server.requestCount();
    int failed = events->failed;
    // Fails synchronously: a failure is reported without a request being created or sent.
    bare->loadMore(0, false);
    EXPECT_EQ(events->failed, failed + 1);
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_FALSE(bare->buyRequest());
}

// Order ids are split on commas, and secrityPay is true only for the exact lowercase "true".
TEST(CreateOrderResult, ReadsTheAnswer) {
    struct Case {
        const char* json;
        std::vector<std::string> ids;
        bool secure;
    } cases[] = {
        {R"({"coinwellOrderId":"11,12","secrityPay":"true"})", {"11", "12"}, true},
        {R"({"coinwellOrderId":"2013010112345678","secrityPay":"false"})", {"2013010112345678"}, false},
        {R"({"coinwellOrderId":2013010112345678})", {"2013010112345678"}, false},
        {R"({"secrityPay":"TRUE"})", {}, false},
    };
    // A numeric id is read back as its full digits; 2013010112345678 is below 2^53, so a double
    // holds it exactly.
    for (auto& c : cases) {
        auto result = QDModel::modelWithJSON<QDCreateOrderResult>(json(c.json));
        EXPECT_EQ(result->coinwellOrderIdArray(), c.ids) << c.json;
        EXPECT_EQ(result->isSecrityPaySelected(), c.secure) << c.json;
    }
    // Keys the model does not know, such as "unknown", are ignored rather than failing the parse.
    auto full = QDModel::modelWithJSON<QDCreateOrderResult>(json(
        R"({"bizOrderId":"b","buyerNumId":"7","nextUrl":"https://n","time":"t","orderKey":"k","unknown":1})"));
    for (auto [name, value] : Pairs{{"bizOrderId", "b"}, {"buyerNumId", "7"}, {"nextUrl", "https://n"}, {"time", "t"},
                                    {"orderKey", "k"}})
        EXPECT_EQ(full->valueForKey(name).asString(), QDText(value)) << name;
}

}  // namespace
