// What the address tests share: the gateway on loopback answering the region requests
// per division code (so answers can be held and released in any order), a small
// region tree, addresses, and, for the screens, a root container standing in for the
// main screen whose content is one step navigation (in the key window, no status bar).
//
// Regions: 浙江 330000 (杭州 330100: 上城区 330102, 西湖区 330106; 宁波 330200: 海曙区 330203)
// and 广东 440000 (广州 440100: 天河区 440106; 东莞 441900, which has no districts).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AccountTestSupport.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDXScreens/Account/QDRegionModel.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace address_test {

using gateway_test::gatewayAnswer;
using test_support::json;

inline constexpr const char* kProvinceMethod = "com.quenda.kapi.deliver.getProvince";
inline constexpr const char* kChildMethod = "com.quenda.kapi.deliver.getDivisionChild";

// A region entry as the gateway sends it.
inline std::string regionEntry(const std::string& code, const std::string& name) {
    return R"({"divisionCode":")" + code + R"(","divisionName":")" + name + R"("})";
}
// A region answer: the entries under the key.
inline std::string regionAnswer(const std::string& key, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string list;
    for (const auto& [code, name] : entries) list += (list.empty() ? "" : ",") + regionEntry(code, name);
    return gatewayAnswer(R"({")" + key + R"(":[)" + list + "]}");
}
inline std::string childAnswer(const std::vector<std::pair<std::string, std::string>>& entries) {
    return regionAnswer("childDivision", entries);
}

// The failures every address screen shows in its banner: a closed connection, a
// refusal with code and message, and a message without code.
struct AddressFailure {
    const char* what;
    std::string answer;  // empty: the connection is closed
    std::string banner;
};
inline std::vector<AddressFailure> addressFailures(const std::string& message) {
    return {{"network", "", "加载失败，请检查您的网络是否连接"},
            {"code and message", gatewayAnswer("{}", "ADDRESS_REFUSED::" + message), message},
            {"message without code", gatewayAnswer("{}", "::" + message), "加载失败"}};
}

inline std::shared_ptr<QDShippingAddress> makeAddress(const std::string& deliverId, const std::string& name,
                                                      const std::string& code, const std::string& province,
                                                      const std::string& city, std::optional<std::string> area,
                                                      const std::string& status, const std::string& mobile = "13800000000") {
    auto a = std::make_shared<QDShippingAddress>();
    a->deliverId = deliverId;
    a->fullName = name;
    a->mobile = mobile;
    a->post = "310000";
    a->divisionCode = code;
    a->province = province;
    a->city = city;
    a->area = std::move(area);
    a->addressDetail = "文三路 1 号";
    a->status = status;
    return a;
}

// The gateway of the address tests.
class AddressGatewayTest : public account_test::AccountScreenTest {
protected:
    void SetUp() override {
        AccountScreenTest::SetUp();
        logIn();
        // Child regions are queued under "<method>#<divisionCode>".
        server.route("/rest/api3.do", [this](const TestHTTPRequest& r) {
            const std::string api = r.queryItem("api");
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (api == closing) return TestHTTPResponse::closeConnection();
            }
            if (api == kChildMethod) return serve(api + "#" + json(r.queryItem("data"))["divisionCode"].stringValue());
            return serve(api);
        });
        serveRegions();
    }

    void serveRegions() {
        serveInTurn(kProvinceMethod, {regionAnswer("province", {{"330000", "浙江"}, {"440000", "广东"}})});
        serveChildren("330000", childAnswer({{"330100", "杭州"}, {"330200", "宁波"}}));
        serveChildren("440000", childAnswer({{"440100", "广州"}, {"441900", "东莞"}}));
        serveChildren("330100", childAnswer({{"330102", "上城区"}, {"330106", "西湖区"}}));
        serveChildren("330200", childAnswer({{"330203", "海曙区"}}));
        serveChildren("440100", childAnswer({{"440106", "天河区"}}));
        serveChildren("441900", gatewayAnswer("{}", "NO_CHILDDIVISION::该地区没有下级地区"));
    }
    // Requests for the method get their connection closed (none: "").
    void closeConnectionsFor(const std::string& method) {
        std::lock_guard<std::mutex> lock(mutex);
        closing = method;
    }
    void serveChildren(const std::string& code, std::string body) {
        serveInTurn(std::string(kChildMethod) + "#" + code, {std::move(body)});
    }
    std::shared_ptr<TestGate> holdChildren(const std::string& code, std::string body) {
        return serveHeld(std::string(kChildMethod) + "#" + code, std::move(body));
    }

    // The gateway requests sent for a method, in order: their JSON data.
    std::vector<Value> sentTo(const std::string& method) {
        std::vector<Value> out;
        for (const auto& r : server.requests())
            if (r.path == "/rest/api3.do" && r.queryItem("api") == method) out.push_back(json(r.queryItem("data")));
        return out;
    }
    // The division codes asked for, in order.
    std::vector<std::string> childCodesAsked() {
        std::vector<std::string> out;
        for (const auto& data : sentTo(kChildMethod)) out.push_back(data["divisionCode"].stringValue());
        return out;
    }
    // Runs until no request is left on the wire.
    void waitForTheGateway() {
        runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        main->runUntilIdle();
    }

    std::string closing;

    static std::vector<std::string> names(const std::vector<Value>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e["divisionName"].stringValue());
        return out;
    }
};

// The main screen: a root container whose content is one step navigation.
class AddressTestMainScreen : public QDContainerViewController {
public:
    explicit AddressTestMainScreen(std::shared_ptr<QDStepNavigationController> steps) : steps(std::move(steps)) {}
    std::shared_ptr<QDStepNavigationController> steps;

    void viewDidLoad() override {
        QDContainerViewController::viewDidLoad();
        auto content = steps->view();
        content->setFrame(view()->bounds());
        content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        view()->insertSubviewAtIndex(content, 0);
        UIViewControllerQDAdditions::addQdChildViewController(*this, steps);
    }
    void viewWillAppear(bool animated) override {
        QDContainerViewController::viewWillAppear(animated);
        steps->viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override {
        QDContainerViewController::viewDidAppear(animated);
        steps->viewDidAppear(animated);
    }
};

// The screens in the main screen's step navigation, over a plain first panel.
class AddressScreenTest : public AddressGatewayTest {
protected:
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<AddressTestMainScreen> mainScreen;
    std::shared_ptr<UIViewController> firstPanel = std::make_shared<UIViewController>();

    void SetUp() override {
        AddressGatewayTest::SetUp();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIKeyboard::sharedKeyboard()->resetForTesting();
    }
    void TearDown() override {
        UIKeyboard::sharedKeyboard()->resetForTesting();
        window->setRootViewController(nullptr);
        mainScreen.reset();
        steps.reset();
        QDOrientation::setRootViewController(nullptr);
        AddressGatewayTest::TearDown();
    }

    // Shows the main screen in the orientation and pushes the screen onto its steps.
    void showInSteps(const std::shared_ptr<UIViewController>& screen, bool landscape = true) {
        UIApplication::sharedApplication()->setStatusBarOrientation(landscape ? UIInterfaceOrientationLandscapeLeft
                                                                              : UIInterfaceOrientationPortrait);
        steps = QDStepNavigationController::initWithRootViewController(firstPanel);
        mainScreen = std::make_shared<AddressTestMainScreen>(steps);
        QDOrientation::setRootViewController(mainScreen);
        window->setRootViewController(mainScreen);
        settle();
        steps->pushViewControllerAnimated(screen, false);
        letAnimationsEnd();
    }
    // Lets the slides, the HUD and the keyboard finish.
    void letAnimationsEnd() {
        settle();
        advance(1);
        settle();
    }
    // The top panel of the steps.
    std::shared_ptr<UIViewController> topPanel() { return steps->viewControllers().back(); }

    void tap(const std::shared_ptr<UIView>& view) {
        ASSERT_TRUE(view);
        ASSERT_TRUE(UITouchInjector::tap(view));
        main->runUntilIdle();
    }
    void tapRow(const std::shared_ptr<UITableView>& table, int64_t row) {
        const CGRect r = table->rectForRowAtIndexPath(NSIndexPath(0, row));
        UITouchInjector::tapAt(window, table->convertPointToView(CGPointMake(60, CGRectGetMidY(r)), window.get()));
        main->runUntilIdle();
    }
};

// Records the names of the address notifications posted while it lives.
class AddressNotifications {
public:
    AddressNotifications() {
        for (const char* name : {"QDXRefreshAllAddressNotification", "QDXRefreshDefaultAddressNotification",
                                 "shouldreloadOrderBuildInformation"})
            tokens_.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>& n) { posted.push_back(n->name()); }));
    }
    ~AddressNotifications() {
        for (auto& token : tokens_) NSNotificationCenter::defaultCenter()->removeObserver(token);
    }
    std::vector<std::string> posted;

private:
    std::vector<std::shared_ptr<NSObject>> tokens_;
};

}  // namespace address_test
