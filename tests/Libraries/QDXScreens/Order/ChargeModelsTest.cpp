// The voz-up models against the loopback gateway: what each request sends, what each
// answer leaves in the model, and the phone form's choices reaching the card request.
#include <functional>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDXScreens/Order/QDChargeCatListModel.h"
#include "Libraries/QDXScreens/Order/QDChargeCreateOrderModel.h"
#include "Libraries/QDXScreens/Order/QDChargeDataSource.h"
#include "Libraries/QDXScreens/Order/QDChargeGetSecSectionsModel.h"
#include "Libraries/QDXScreens/Order/QDGameQQEcardModel.h"
#include "Libraries/QDXScreens/Order/QDMobileEcardModel.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Support/Gateway/LoopbackGatewayTest.h"

using gateway_test::gatewayAnswer;

namespace {

// Runs each model against the loopback gateway after a login and a set wap ttid, so the requests
// that carry sid and ttid have known values to compare.
class ChargeModels : public gateway_test::LoopbackGatewayTest {
protected:
    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        logIn();  // web session "sid-77"
        VOX::setWapTTID("ttid-1");
    }

    // Loads the model and waits for its finish or failure.
    bool send(const std::shared_ptr<QDSDKRequestModel>& model) {
        // The fixture's event recorder becomes a delegate, so the log and errors read later come
        // from this model.
        model->addDelegate(events);
        return load([&] { model->loadMore(URLRequestCachePolicyDefault, false); });
    }

    // The business data of the n-th request as compact JSON, in the order sent.
    std::string sentDataText(size_t n) { return JSON::write(sentData(n)); }

    std::string lastErrorCode() {
        // Reads the last recorded error as a QDErrorResponse and returns its code. It returns
        // "(none)" when the code is missing, and the other marker text when there is no error or
        // the error is of another type.
        auto error = events->errors.empty() ? nullptr : std::dynamic_pointer_cast<QDErrorResponse>(events->errors.back());
        return error ? error->code().value_or("(none)") : "(not a QDErrorResponse)";
    }
};

}  // namespace

TEST_F(ChargeModels, EachRequestSendsItsParametersInOrderWithOrWithoutTheSession) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<QDSDKRequestModel>()> make;
        const char* method;
        const char* data;
    } cases[] = {
        {"catalogue",
         [] {
             // Fields are sent in a fixed order for each model, not alphabetically: the catalogue
             // sends type, then hasFaceValues.
             auto m = std::make_shared<QDChargeCatListModel>();
             m->setType("1");
             m->setHasFaceValues("1");
             return m;
         },
         QDChargeCatListModel::kMethod, R"({"type":"1","hasFaceValues":"1"})"},
        {"catalogue without the face-value flag",
         [] {
             auto m = std::make_shared<QDChargeCatListModel>();
             m->setType("3");
             return m;
         },
         QDChargeCatListModel::kMethod, R"({"type":"3","hasFaceValues":""})"},
        {"phone card without carrier and area",
         [] {
             auto m = std::make_shared<QDMobileEcardModel>();
             m->setAccount("13800138000");
             m->setFaceVid("fv-50");
             return m;
         },
         QDMobileEcardModel::kMethod, R"({"account":"13800138000","faceVid":"fv-50"})"},
        {"phone card with carrier and area",
         [] {
             auto m = std::make_shared<QDMobileEcardModel>();
             m->setAccount("13800138000");
             m->setFaceVid("fv-50");
             m->setCatId("cat-2");
             m->setAreaId("area-9");
             return m;
         },
         QDMobileEcardModel::kMethod, R"({"account":"13800138000","faceVid":"fv-50","catId":"cat-2","areaId":"area-9"})"},
        {"phone card with an empty carrier (set) and no area",
         [] {
             auto m = std::make_shared<QDMobileEcardModel>();
             // Setting catId even to an empty string is enough for it to be sent; the unset areaId
             // is still left out.
             m->setCatId("");
             return m;
         },
         QDMobileEcardModel::kMethod, R"({"account":"","faceVid":"","catId":""})"},
        {"game card",
         [] {
             auto m = std::make_shared<QDGameQQEcardModel>();
             m->setType("2");
             m->setChargeCatId("game-7");
             m->setFaceVid("fv-30");
             return m;
         },
         QDGameQQEcardModel::kMethod, R"({"type":"2","chargeCatId":"game-7","faceVid":"fv-30"})"},
        {"QQ card",
         [] {
             auto m = std::make_shared<QDGameQQEcardModel>();
             m->setType("3");
             m->setChargeCatId("qb");
             m->setFaceVid("fv-10");
             return m;
         },
         QDGameQQEcardModel::kMethod, R"({"type":"3","chargeCatId":"qb","faceVid":"fv-10"})"},
        {"QQ order",
         [] {
             auto m = std::make_shared<QDChargeCreateOrderModel>();
             m->setAccount("10001");
             m->setType("3");
             m->setItemId("item-3");
             return m;
         },
         QDChargeCreateOrderModel::kMethod,
         R"({"account":"10001","type":"3","itemId":"item-3","sid":"sid-77","ttid":"ttid-1"})"},
        {"game order",
         [] {
             auto m = std::make_shared<QDChargeCreateOrderModel>();
             m->setAccount("player");
             m->setType("2");
             m->setItemId("item-2");
             m->setZwAccount("pass@net");
             m->setSkuId("sku-1");
             m->setSecSectionId("server-4");
             m->setFstSectionId("area-1");
             return m;
         },
         QDChargeCreateOrderModel::kMethod,
         R"({"account":"player","type":"2","itemId":"item-2","sid":"sid-77","ttid":"ttid-1","fstSectionId":"area-1",)"
         R"("secSectionId":"server-4","skuId":"sku-1","zwAccount":"pass@net"})"},
        {"servers of an area",
         [] {
             auto m = std::make_shared<QDChargeGetSecSectionsModel>();
             m->setBrandId("brand-5");
             m->setFirstSectionId("area-1");
             return m;
         },
         QDChargeGetSecSectionsModel::kMethod, R"({"brandId":"brand-5","fstSectionId":"area-1","sid":"sid-77"})"},
    };
    // n counts the requests so far: each case must add exactly one, and its data is read back at
    // that index.
    size_t n = 0;
    for (const auto& c : cases) {
        // Each case queues a single empty success answer for its own method.
        serveInTurn(c.method, {gatewayAnswer("{}")});
        ASSERT_TRUE(send(c.make())) << c.name;
        ASSERT_EQ(server.requestCount(), n + 1) << c.name;
        EXPECT_EQ(sentDataText(n), c.data) << c.name;
        auto q = query(n);
        EXPECT_EQ(q["api"], c.method) << c.name;
        // Every query carries the method as api, the version "*" and the ttid, whatever the data
        // holds.
        EXPECT_EQ(q["v"], "*") << c.name;
        EXPECT_EQ(q["ttid"], "ttid-1") << c.name;
        ++n;
    }
}

TEST_F(ChargeModels, WithoutAWebSessionTheOrderCarriesNoSid) {
    VOX::clearSession();
    serveInTurn(QDChargeCreateOrderModel::kMethod, {gatewayAnswer(R"({"tradeNo":"1"})")});
    auto order = std::make_shared<QDChargeCreateOrderModel>();
    order->setAccount("10001");
    order->setType("3");
    order->setItemId("item-3");
    ASSERT_TRUE(send(order));
    // The model puts the (empty) web session id in; the gateway request drops a "sid"
    // for a user without a web session, as it does for every call.
    EXPECT_EQ(sentDataText(0), R"({"account":"10001","type":"3","itemId":"item-3","ttid":"ttid-1"})");
    // The request's own data lacks sid too, not just the text that was sent.
    EXPECT_FALSE(order->request()->data().contains("sid"));
}

TEST_F(ChargeModels, TheCatalogueReadsCategoriesAndNamesAndKeepsThemOnFailure) {
    auto model = std::make_shared<QDChargeCatListModel>();
    model->setType("1");
    model->setHasFaceValues("1");
    // Three answers come in turn: three categories, a business failure, and a success without
    // catData.
    serveInTurn(QDChargeCatListModel::kMethod,
                {gatewayAnswer(R"({"catData":[)"
                               R"({"id":"c1","name":"移动","faceValues":[{"faceName":"30元","faceVID":"v30"},)"
                               R"({"faceName":"50元","faceVID":"v50"}]},)"
                               R"({"id":"c2","name":"联通"},{"id":"c3"}]})"),
                 gatewayAnswer("{}", "FAIL_BIZ_BUSY::系统繁忙"), gatewayAnswer(R"({"other":[]})")});

    ASSERT_TRUE(send(model));
    ASSERT_EQ(model->catDataArray().size(), 3u);
    EXPECT_EQ(model->catDataArray()[0]->charge_id, "c1");
    ASSERT_EQ(model->catDataArray()[0]->faceValues.size(), 2u);
    EXPECT_EQ(model->catDataArray()[0]->faceValues[1]->faceName, "50元");
    EXPECT_EQ(model->catDataArray()[0]->faceValues[1]->faceVID, "v50");
    // A category without faceValues reads as empty.
    EXPECT_TRUE(model->catDataArray()[1]->faceValues.empty());
    // A category without a name gives empty text in the name list, so the name list stays the same
    // length as the category list.
    EXPECT_EQ(model->chargeNameArray(), (std::vector<std::string>{"移动", "联通", ""}));
    EXPECT_EQ(events->log.back(), "finish");

    ASSERT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, false); }));
    EXPECT_EQ(events->log.back(), "fail");
    // The code is the part of the failure text before "::": FAIL_BIZ_BUSY::系统繁忙 gives
    // FAIL_BIZ_BUSY.
    EXPECT_EQ(lastErrorCode(), "FAIL_BIZ_BUSY");
    // A failed load leaves the earlier categories and names in place.
    EXPECT_EQ(model->catDataArray().size(), 3u);
    EXPECT_EQ(model->chargeNameArray().size(), 3u);

    ASSERT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, false); }));
    EXPECT_EQ(events->log.back(), "finish");
    // A successful answer without catData clears both lists.
    EXPECT_TRUE(model->catDataArray().empty());
    EXPECT_TRUE(model->chargeNameArray().empty());
}

TEST_F(ChargeModels, CardsAreasServersAndTradeNumbersAreReadAndKeptOnFailure) {
    auto phone = std::make_shared<QDMobileEcardModel>();
    serveInTurn(QDMobileEcardModel::kMethod,
                {gatewayAnswer(R"({"itemData":{"itemId":"m-1","price":"49.50","sellerNick":"卖家","areaAndCatName":"浙江移动"}})"),
                 gatewayAnswer("{}", "ACCOUNT_PARSE_ERR::无法识别号码")});
    // The first answer fills the phone card; the second fails with an account error and leaves the
    // card as it was.
    ASSERT_TRUE(send(phone));
    ASSERT_TRUE(phone->mobileEcard());
    EXPECT_EQ(phone->mobileEcard()->itemId, "m-1");
    EXPECT_EQ(phone->mobileEcard()->price, "49.50");
    EXPECT_EQ(phone->mobileEcard()->sellerNick, "卖家");
    EXPECT_EQ(phone->mobileEcard()->areaAndCatName, "浙江移动");
    ASSERT_TRUE(send(phone));
    EXPECT_EQ(lastErrorCode(), "ACCOUNT_PARSE_ERR");
    EXPECT_EQ(phone->mobileEcard()->itemId, "m-1");

    auto game = std::make_shared<QDGameQQEcardModel>();
    serveInTurn(QDGameQQEcardModel::kMethod,
                {gatewayAnswer(R"({"itemData":{"itemId":"g-1","brandId":"b-9","name":"魔兽点卡","price":"30.00",)"
                               R"("sellerNick":"店","needZwAccount":"true","skuInfo":[{"name":"按时","skuId":"s-1"}]},)"
                               R"("sectionInfo":[{"id":"a-1","name":"一区"},{"id":"a-2","name":"二区"}]})"),
                 gatewayAnswer("{}", "FAIL_NO_ITEM::无货")});
    ASSERT_TRUE(send(game));
    ASSERT_TRUE(game->gameQQEcard());
    EXPECT_EQ(game->gameQQEcard()->brandId, "b-9");
    // needZwAccount given as the text "true" reads as true.
    EXPECT_TRUE(game->gameQQEcard()->gameNeedZwAccount());
    ASSERT_EQ(game->gameQQEcard()->skuInfo.size(), 1u);
    EXPECT_EQ(game->gameQQEcard()->skuInfo[0]->skuId, "s-1");
    ASSERT_EQ(game->gameSection().size(), 2u);
    EXPECT_EQ(game->gameSection()[1]->info_id, "a-2");
    EXPECT_EQ(game->gameSection()[1]->info_name, "二区");
    ASSERT_TRUE(send(game));
    EXPECT_EQ(lastErrorCode(), "FAIL_NO_ITEM");
    // After the failure the card and its sections still hold the first answer's values.
    EXPECT_EQ(game->gameQQEcard()->itemId, "g-1");
    EXPECT_EQ(game->gameSection().size(), 2u);

    auto servers = std::make_shared<QDChargeGetSecSectionsModel>();
    serveInTurn(QDChargeGetSecSectionsModel::kMethod,
                {gatewayAnswer(R"({"sections":[{"id":"s-7","name":"电信一服"}]})"), gatewayAnswer("{}", "ERR::x")});
    ASSERT_TRUE(send(servers));
    ASSERT_EQ(servers->gameSection().size(), 1u);
    EXPECT_EQ(servers->gameSection()[0]->info_name, "电信一服");
    ASSERT_TRUE(send(servers));
    EXPECT_EQ(lastErrorCode(), "ERR");
    EXPECT_EQ(servers->gameSection().size(), 1u);

    auto order = std::make_shared<QDChargeCreateOrderModel>();
    serveInTurn(QDChargeCreateOrderModel::kMethod,
                {gatewayAnswer(R"({"tradeNo":"201301010001","payUrl":"ignored"})"), gatewayAnswer("{}", "FAIL_ORDER::下单失败"),
                 gatewayAnswer(R"({"tradeNo":201301010002})")});
    ASSERT_TRUE(send(order));
    EXPECT_EQ(order->tradeNo(), "201301010001");
    ASSERT_TRUE(send(order));
    EXPECT_EQ(lastErrorCode(), "FAIL_ORDER");
    EXPECT_EQ(order->tradeNo(), "201301010001");
    ASSERT_TRUE(send(order));  // a number from the server still gives the trade number's text
    EXPECT_EQ(order->tradeNo(), "201301010002");
}

TEST_F(ChargeModels, EveryLoadSendsANewRequestWithoutWaitingForTheRunningOne) {
    auto model = std::make_shared<QDChargeCatListModel>();
    model->setType("2");
    model->addDelegate(events);
    // The held answer waits until the gate opens, so both requests are in flight at once.
    auto gate = serveHeld(QDChargeCatListModel::kMethod, gatewayAnswer(R"({"catData":[{"id":"g","name":"游戏"}]})"));
    model->loadMore(URLRequestCachePolicyDefault, false);
    auto first = model->request();
    model->loadMore(URLRequestCachePolicyDefault, false);
    // The second loadMore replaces the model's request while the first one still runs.
    EXPECT_NE(model->request(), first);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 2; }));
    EXPECT_TRUE(first->isRunning());
    gate->open();
    // Both requests finish once released; the names come from the same answer served twice.
    ASSERT_TRUE(runUntil([&] { return events->count("finish") == 2; }));
    EXPECT_EQ(model->chargeNameArray(), (std::vector<std::string>{"游戏"}));
}

TEST_F(ChargeModels, ThePhoneFormsChoicesReachTheCardRequestUntilTheRowsGo) {
    auto catalogue = std::make_shared<QDChargeCatListModel>();
    catalogue->setType("1");
    serveInTurn(QDChargeCatListModel::kMethod,
                {gatewayAnswer(R"({"catData":[{"id":"c1","name":"全国","faceValues":[)"
                               R"({"faceName":"10元","faceVID":"v10"},{"faceName":"20元","faceVID":"v20"},)"
                               R"({"faceName":"30元","faceVID":"v30"},{"faceName":"50元","faceVID":"v50"}]}]})")});
    ASSERT_TRUE(send(catalogue));
    auto form = QDChargeDataSource::initWithModel(catalogue);
    form->tableViewDidLoadModel(nullptr);
    // With four values the default is the fourth one, v50.
    EXPECT_EQ(form->chargeFaceVID(), "v50");

    // Builds a card request from the form's current choices; choices that are unset are passed on
    // as they are and left out of the sent data.
    auto cardFor = [&](const std::shared_ptr<QDChargeDataSource>& ds) {
        auto card = std::make_shared<QDMobileEcardModel>();
        card->setAccount("13800138000");
        card->setFaceVid(ds->chargeFaceVID());
        card->setCatId(ds->chargeCatId());
        card->setAreaId(ds->areaId());
        return card;
    };
    serveInTurn(QDMobileEcardModel::kMethod, {gatewayAnswer(R"({"itemData":{"itemId":"m"}})")});
    form->addMobileSelectItems();
    form->setChargeCatId("cat-2");
    form->setChargeCatName("移动");
    form->setAreaId("area-9");
    form->setAreaName("浙江");
    ASSERT_TRUE(send(cardFor(form)));
    // Request 0 was the catalogue, so the card is request 1.
    EXPECT_EQ(sentDataText(1), R"({"account":"13800138000","faceVid":"v50","catId":"cat-2","areaId":"area-9"})");

    form->deleteMobileSelectItems();
    ASSERT_TRUE(send(cardFor(form)));
    // Once the rows are gone, the cleared carrier and area are left out, while the face value is
    // still sent.
    EXPECT_EQ(sentDataText(2), R"({"account":"13800138000","faceVid":"v50"})");
}
