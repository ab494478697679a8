// What the order split screen's tests share: the payment hand-off's set-up (loopback
// gateway, key window in landscape, the main screen with its bought-trades step panels)
// with step panels of their own over the main screen, on which the split screen is
// pushed 700 wide as the buy panel does; a form answer to start from; taps on the form's
// rows, headers and button.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderDataSource.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderSplitViewController.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderViewController.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Coinwell/CoinwellTestSupport.h"

namespace order_screen_test {

using gateway_test::gatewayAnswer;

inline constexpr const char* kFormMethod = "kapi.trade.queryTradeBuy";
inline constexpr const char* kCreateMethod = "kapi.trade.createTradeOrder";

// A form with an address and two postages, a promotion switch, a payment section (the
// "helpPay" switch and a secure-pay switch the model drops), a buyer message, a phone
// input under "其他" and a check code served by the test's server. %CODE% is replaced by
// the check code's address.
inline constexpr const char* kOrderForm = R"({
  "hidden":{"itemId":"11"},
  "itemInfo":{"title":"夏季新款纯棉短袖T恤 男士圆领宽松上衣","price":"100.00","quantity":"2"},
  "deliverList":[{"address":{"deliverId":"d1","fullName":"张三","province":"浙江省","city":"杭州市","area":"西湖区",
                             "addressDetail":"文三路 1 号"},
                  "postage":[{"desc":"快递","price":"10.00","shipping":"express"},
                             {"desc":"EMS","price":"20.00","shipping":"ems"}]}],
  "promInfo":[{"type":"checkButton","name":"使用积分","key":"point","value":"1","feature":{"price":"-5"}}],
  "payInfo":[{"type":"checkButton","name":"找人代付","key":"helpPay","value":"1"},
             {"type":"checkButton","name":"安全支付","key":"securityPay","value":"1","feature":{"checked":"checked"}}],
  "virtualInfo":[{"type":"input","name":"手机号码","key":"mobile","value":"","feature":{"style":"phone"}}],
  "extInfo":{"ext":[{"type":"input","name":"给卖家留言","key":"memo","value":""}],"checkCode":"%CODE%"}})";

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class OrderScreenTest : public coinwell_test::CoinwellTest {
protected:
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<QDXCreateOrderSplitViewController> split;
    std::shared_ptr<QDXCreateOrderViewController> form;
    std::shared_ptr<QDCreateTradeInfo> purchase = QDCreateTradeInfo::initWithAuctionIdAndSelectedSkuId("11", "s9");
    std::string picture;  // a PNG the server answers for pictures

    void SetUp() override {
        CoinwellTest::SetUp();
        std::ifstream file(NSBundle::mainBundle()->resourcePath() + "/checkcode_input_background.png", std::ios::binary);
        picture.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        server.route("/checkcode.png", [this](const TestHTTPRequest&) { return TestHTTPResponse::bytes(picture, "image/png"); });
        server.route("/item.jpg", [this](const TestHTTPRequest&) { return TestHTTPResponse::bytes(picture, "image/png"); });
        steps = QDStepNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        steps->view()->setFrame(mainScreen->view()->bounds());
        mainScreen->view()->addSubview(steps->view());
        UIViewControllerQDAdditions::addQdChildViewController(*mainScreen, steps);
        steps->viewWillAppear(false);
        steps->viewDidAppear(false);
        main->runUntilIdle();
    }

    void TearDown() override {
        form.reset();
        split.reset();
        steps.reset();
        CoinwellTest::TearDown();
    }

    std::string codeURL() const { return server.url("/checkcode.png"); }
    std::string formAnswer(const std::string& json = kOrderForm) const {
        return gatewayAnswer(replaced(json, "%CODE%", codeURL()));
    }

    // Pushes the split screen for the purchase and runs until the form's first load has ended.
    void showOrder(const std::string& answer) {
        serveInTurn(kFormMethod, {answer});
        split = QDXCreateOrderSplitViewController::initWithCreateOrderData(purchase);
        form = split->createOrderDetailController();
        form->createOrderModel()->addDelegate(events);
        load([&] {
            steps->pushViewControllerWithContentInfoAnimated(
                split, std::make_shared<QDStepNavigationContentInfo>(700, 700, UIEdgeInsets{}), true);
        });
        settle();
        layOut();
    }

    void layOut() {
        window->layoutIfNeeded();
        split->view()->layoutIfNeeded();
        form->tableView()->layoutIfNeeded();
    }

    QDXCreateOrderDataSource& source() { return *form->createOrderDataSource(); }
    UITableView& table() { return *form->tableView(); }

    // Taps a point of the table (its content coordinates), scrolling it into view first.
    void tapTableAt(CGPoint point) {
        table().scrollRectToVisibleAnimated(CGRectMake(point.x, point.y, 1, 1), false);
        layOut();
        UITouchInjector::tapAt(window, table().convertPointToView(point, window.get()));
        settle();
        layOut();
    }
    void tapRow(int64_t section, int64_t row) {
        const CGRect r = table().rectForRowAtIndexPath(NSIndexPath(section, row));
        tapTableAt(CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)));
    }
    void tapHeader(int64_t section) {
        const CGRect r = table().rectForHeaderInSection(section);
        tapTableAt(CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)));
    }
    void tapConfirm() {
        auto button = form->confirmBuyButton();
        const CGRect r = button->convertRectToView(button->bounds(), form->tableView().get());
        tapTableAt(CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)));
    }

    // Taps a row of a list screen pushed by the form.
    void tapListRow(TableViewController& list, int64_t row) {
        auto listTable = list.tableView();
        listTable->layoutIfNeeded();
        const CGRect r = listTable->rectForRowAtIndexPath(NSIndexPath(0, row));
        UITouchInjector::tapAt(window, listTable->convertPointToView(CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)),
                                                                     window.get()));
        settle();
        layOut();
    }

    size_t requestsOf(const std::string& method) { return gatewayRequests(method).size(); }
    // The controller on top of the test's step panels.
    std::shared_ptr<UIViewController> topPanel() const { return steps->viewControllers().back(); }
};

}  // namespace order_screen_test
