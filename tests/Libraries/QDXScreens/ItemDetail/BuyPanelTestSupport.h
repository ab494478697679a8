// What the SKU chooser and buy panel tests share: the loopback gateway of
// tests/Support/Gateway, a fresh application with a key window in landscape (no status
// bar), the fixed-metric measurer, the app's style sheet and pictures, items parsed
// from detail answers, and two stand-ins registered under the names the panel reaches
// (BuyPanelTestSupport.cpp): the login gate "QDXUserAuthorizer", which records its
// completions, and the order split screen "QDXCreateOrderSplitViewController", which
// keeps the purchase request it is made with.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"

namespace buy_panel_test {

using gateway_test::gatewayAnswer;
using test_support::json;

// The login gate's completions, in the order asked.
std::vector<std::function<void(bool)>>& loginGateCompletions();
// The purchase requests the order split screen stand-in was made with.
std::vector<std::shared_ptr<QDCreateTradeInfo>>& orderScreenRequests();
// Puts both stand-ins (back) under their names.
void registerStandIns();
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

class BuyPanelTest : public gateway_test::LoopbackGatewayTest {
protected:
    std::shared_ptr<UIWindow> window;

    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        auto app = UIApplication::sharedApplication();
        app->resetForTesting();
        LayerRenderer::install();
        UIScreen::mainScreen()->setScale(1);
        UIImage::setResourceDirectories({NSBundle::mainBundle()->resourcePath()});
        QDUIHooks::install();
        StyleSheet::setGlobalStyleSheet(std::make_shared<QDXStyleSheet>());
        app->setStatusBarHidden(true);
        app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        registerStandIns();
        loginGateCompletions().clear();
        orderScreenRequests().clear();
        main->runUntilIdle();
    }

    void TearDown() override {
        window->setRootViewController(nullptr);
        QDOrientation::setRootViewController(nullptr);
        window->setHidden(true);
        main->runUntilIdle();
        loginGateCompletions().clear();
        orderScreenRequests().clear();
        registerStandIns();
        UIApplication::sharedApplication()->resetForTesting();
        StyleSheet::setGlobalStyleSheet(nullptr);
        UIViewController::setSharedBehavior(nullptr);
        TextMeasurer::setShared(nullptr);
        LoopbackGatewayTest::TearDown();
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

    // The screen as the window's root, appeared and laid out.
    void show(const std::shared_ptr<UIViewController>& screen) {
        QDOrientation::setRootViewController(screen);
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        main->runUntilIdle();
    }

    // Turns the whole application to the orientation.
    void rotateTo(UIInterfaceOrientation orientation) {
        ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(orientation));
        advance(0.4);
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
