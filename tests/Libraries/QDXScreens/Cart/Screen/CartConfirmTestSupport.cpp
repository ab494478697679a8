#include "CartConfirmTestSupport.h"

#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Platform/Storage/Configuration.h"

namespace cart_confirm_test {

QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.selector("gotoModulePageWithType:", &QDXMainViewController::gotoModulePageWithType);
}

void QDXMainViewController::viewDidLoad() {
    QDContainerViewController::viewDidLoad();
    auto content = steps->view();
    content->setFrame(view()->bounds());
    content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->insertSubviewAtIndex(content, 0);
    UIViewControllerQDAdditions::addQdChildViewController(*this, steps);
}

void QDXMainViewController::viewWillAppear(bool animated) {
    QDContainerViewController::viewWillAppear(animated);
    steps->viewWillAppear(animated);
}

void QDXMainViewController::viewDidAppear(bool animated) {
    QDContainerViewController::viewDidAppear(animated);
    steps->viewDidAppear(animated);
}

void CartConfirmTest::SetUp() {
    AddressGatewayTest::SetUp();
    // The kit's session start is refused quietly: the kit shows nothing of its own.
    server.route("/gateway.do", [](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"data":{"params":{"success":"false","status":"not_pop_type"}}})");
    });
    Configuration::setOverride("hosts.paymentGatewayBaseURL", Value(server.origin()));
    Configuration::setOverride("hosts.paymentCardBaseURL", Value(server.origin()));
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    SPForQuendaLib::resetForTesting();
    QDXCoinwellUtility::resetForTesting();
    QDNotificationCountView::forgetAllCountsForTesting();
    badgeObserver = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDXCartConfirmViewController::kBadgeNotification, Value(),
        [this](const std::shared_ptr<NSNotification>& note) { badges.push_back(note->userInfo()); });

    auto app = UIApplication::sharedApplication();
    app->setStatusBarHidden(true);
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    mainScreen = std::make_shared<QDXMainViewController>();
    QDOrientation::setRootViewController(mainScreen);
    QDXVozContainerHelper::setMainViewController(mainScreen);
    window->setRootViewController(mainScreen);
    settle();
}

void CartConfirmTest::TearDown() {
    NSNotificationCenter::defaultCenter()->removeObserver(badgeObserver);
    QDXVozContainerHelper::setMainViewController(nullptr);
    window->setRootViewController(nullptr);
    QDOrientation::setRootViewController(nullptr);
    confirm.reset();
    mainScreen.reset();
    QDXCoinwellUtility::resetForTesting();
    server.releaseStalled();
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->runUntilIdle();
    SPForQuendaLib::resetForTesting();
    QDPrefsHelper::setCoinwellSecurityEnabled(false);
    AddressGatewayTest::TearDown();
}

void CartConfirmTest::open(const std::vector<std::string>& cartIds, const std::string& addressAnswer,
                           const std::string& build) {
    serveInTurn(kAddressListMethod, {addressAnswer});
    serveInTurn(kBuildMethod, {build});
    confirm = QDXCartConfirmViewController::initWithCartIds(cartIds);
    auto info = QDStepNavigationContentInfo::defaultContentInfo();
    info->setWidthForLandscape(718);
    info->setWidthForPortrait(718);
    mainScreen->steps->pushViewControllerWithContentInfoAnimated(confirm, info, false);
    letAnimationsEnd();
    waitForTheQueue();
}

void CartConfirmTest::waitForTheQueue() {
    runUntil([&] {
        auto queue = dataSource()->queneModel();
        return confirm->modelError() || (dataSource()->buildModel()->isLoaded() && !queue->isLoading() &&
                                         !QDRequestModelSupport::isBusy(*dataSource()->buildModel(),
                                                                        dataSource()->buildModel()->request()));
    });
    letAnimationsEnd();
}

void CartConfirmTest::letAnimationsEnd() {
    settle();
    advance(1);
    settle();
}

void CartConfirmTest::tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(view);
    ASSERT_TRUE(UITouchInjector::tap(view));
    main->runUntilIdle();
}

void CartConfirmTest::tapAt(CGPoint pointInWindow) {
    UITouchInjector::tapAt(window, pointInWindow);
    main->runUntilIdle();
}

std::vector<std::string> CartConfirmTest::kitOrderNumbers() {
    std::vector<std::string> out;
    for (auto& order : SPForQuendaLib::shareLib()->oderlist()) out.push_back(order->tradeNum());
    return out;
}

}  // namespace cart_confirm_test
