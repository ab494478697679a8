// What the SKU chooser and buy panel tests share: the set-up of the item tabs' tests
// (the loopback gateway, a key window in landscape, the fixed-metric measurer, the
// app's style sheet and pictures, show and rotateTo), items parsed from detail answers,
// and two stand-ins registered under the names the panel reaches
// (BuyPanelTestSupport.cpp): the login gate "QDXUserAuthorizer", which records its
// completions, and the order split screen "QDXCreateOrderSplitViewController", which
// keeps the purchase request it is made with.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ItemTabsTestSupport.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"

namespace buy_panel_test {

using gateway_test::gatewayAnswer;
using test_support::json;

// The login gate's completions, in the order asked.
std::vector<std::function<void(bool)>>& loginGateCompletions();
// The purchase requests the order split screen stand-in was made with.
std::vector<std::shared_ptr<QDCreateTradeInfo>>& orderScreenRequests();
// Puts both stand-ins under their names, for one test.
void registerStandIns();
// Puts back what the libraries registered under both names (a name nobody else
// registers is taken out), as every other test of the program sees them.
void restoreRegisteredClasses();
// Takes the login gate's name away (a part without it).
void removeLoginGate();

// Colour {红 10, 蓝 11} x size {S 20, M 21}, stock only for 红/S (101, 3 pieces) and
// 蓝/M (102, 4 pieces); 红/M (103) is sold out. Prices 10.00, 20.00 and 15.00.
inline constexpr const char* kColourSizeSku = R"({
    "props":[{"propId":"1","propName":"颜色","values":[{"valueId":"10","name":"红"},{"valueId":"11","name":"蓝"}]},
             {"propId":"2","propName":"尺码","values":[{"valueId":"20","name":"S"},{"valueId":"21","name":"M"}]}],
    "skus":[{"skuId":"101","price":"1000","quantity":"3","ppath":"1:10;2:20"},
            {"skuId":"102","price":"2000","quantity":"4","ppath":"1:11;2:21"},
            {"skuId":"103","price":"1500","quantity":"0","ppath":"1:10;2:21"}]})";

class BuyPanelTest : public item_tabs_test::ItemTabsTest {
protected:
    void SetUp() override {
        ItemTabsTest::SetUp();
        registerStandIns();
        loginGateCompletions().clear();
        orderScreenRequests().clear();
    }

    void TearDown() override {
        loginGateCompletions().clear();
        orderScreenRequests().clear();
        restoreRegisteredClasses();
        ItemTabsTest::TearDown();
    }

    // A model as a loaded detail answer makes it.
    static std::shared_ptr<QDKapiItemDetailModel> parsedItem(const std::string& data, const std::string& itemId = "42") {
        auto model = std::make_shared<QDKapiItemDetailModel>(itemId);
        model->itemDetailRequestDidSucceed(json(data));
        return model;
    }
    // A SKU item with the SKU part given ("sku" object) and the extra keys of the answer.
    static std::shared_ptr<QDKapiItemDetailModel> skuItem(const std::string& sku, const std::string& extra = "",
                                                          const std::string& itemExtra = "") {
        return parsedItem(R"({"item":{"itemNumId":"42","title":"T恤","sku":"true","quantity":"9")" + itemExtra +
                          R"(},"sku":)" + sku + (extra.empty() ? "" : "," + extra) + "}");
    }

    // The gateway requests of a method the server saw, in order.
    std::vector<TestHTTPRequest> gatewayRequests(const std::string& method) const {
        std::vector<TestHTTPRequest> out;
        for (const auto& request : server.requests())
            if (request.queryItem("api") == method) out.push_back(request);
        return out;
    }
};

}  // namespace buy_panel_test
